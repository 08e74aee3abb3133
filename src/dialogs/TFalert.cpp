/*
 * Shows one due to-do in a modal dialog that only an answer can close. At each showing, FormShow
 * clears the fields, reads the to-do with ReadAlertedTodo, and plays its own sound through the
 * hidden TRecPlay or else the default alert. "Már elintézve" stores the to-do as done through
 * AnswerAlertDone. "Nincs még elintézve" swaps that button for a taller panel of radio choices
 * from BuildAlertChoices, and clicking a choice stores a postponement through AnswerAlertLater.
 * Both answers end in finish, which sets m_answered, closes the notification, calls afterAnswer
 * and accepts. reject does nothing, and closeEvent is ignored until m_answered is set.
 */
#include "dialogs/TFalert.h"

#include "common/FieldValues.h"

#include "common/Clock.h"
#include "common/Languages.h"
#include "common/ProgramPaths.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ui/Help.h"
#include "common/ui/Pictures.h"
#include "common/ui/TGomb.h"
#include "common/ui/WindowUtil.h"
#include "integration/DesktopNotifier.h"
#include "integration/TRecPlay.h"
#include "model/AlertAnswers.h"
#include "model/AlertChoices.h"
#include "storage/Settings.h"
#include "storage/TDM.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSoundEffect>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 270;
const QColor kOrange(255, 165, 74); // colour value 4892159

QString textOf(const char* key, const char* hungarian)
{
    return Languages::instance().windowText(QStringLiteral("TFalert"), QLatin1StringView(key),
                                            QString::fromUtf8(hungarian));
}

} // namespace

TFalert::TFalert(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm)
{
    setObjectName(QStringLiteral("Falert"));
    setModal(true);
    buildLayout();
    retranslate();
    connect(&Languages::instance(), &Languages::languageChanged, this, &TFalert::retranslate);
    m_defaultSound = new QSoundEffect(this);
}

TFalert::~TFalert() = default;

void TFalert::buildLayout()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kOrange);
    setPalette(pal);
    setFixedWidth(460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    Padatok = Named(new QFrame(this), QStringLiteral("Padatok"));
    Padatok->setFixedHeight(73);
    // The #Padatok selector limits the gradient to the widget with that object name, so the labels
    // inside do not take the background.
    Padatok->setStyleSheet(QStringLiteral("#Padatok { background: qlineargradient(x1:0, y1:0, "
                                          "x2:1, y2:0, stop:0 white, stop:1 rgb(255,165,74)); }"));
    auto* header = new QHBoxLayout(Padatok);
    header->setContentsMargins(4, 2, 4, 2);
    Image1 = Named(new QLabel(Padatok), QStringLiteral("Image1"));
    Image1->setPixmap(Pictures::programIcon().pixmap(64, 64));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFixedSize(74, 72);
    header->addWidget(Image1);
    auto* values = new QGridLayout;
    values->setVerticalSpacing(1);
    Label2 = Named(new QLabel(Padatok), QStringLiteral("Label2"));
    Label3 = Named(new QLabel(Padatok), QStringLiteral("Label3"));
    Label4 = Named(new QLabel(Padatok), QStringLiteral("Label4"));
    Lmikor = Named(new QLabel(Padatok), QStringLiteral("Lmikor"));
    Lugyintezo = Named(new QLabel(Padatok), QStringLiteral("Lugyintezo"));
    Lkategoria = Named(new QLabel(Padatok), QStringLiteral("Lkategoria"));
    // Captions sit right-aligned in column 0 and bold values in column 1, which takes all the
    // stretch.
    QLabel* captions[] = {Label2, Label3, Label4};
    QLabel* valueLabels[] = {Lmikor, Lugyintezo, Lkategoria};
    for (int i = 0; i < 3; ++i) {
        captions[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = valueLabels[i]->font();
        bold.setBold(true);
        valueLabels[i]->setFont(bold);
        values->addWidget(captions[i], i, 0);
        values->addWidget(valueLabels[i], i, 1);
    }
    values->setColumnStretch(1, 1);
    header->addLayout(values, 1);
    SBsugo = Named(new QToolButton(Padatok), QStringLiteral("SBsugo"));
    SBsugo->setIcon(Pictures::button(QStringLiteral("sugo")));
    SBsugo->setAutoRaise(true);
    connect(SBsugo, &QToolButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    header->addWidget(SBsugo, 0, Qt::AlignTop);
    layout->addWidget(Padatok);

    Pleiras = Named(new QFrame(this), QStringLiteral("Pleiras"));
    Pleiras->setFrameShape(QFrame::Box);
    Pleiras->setAutoFillBackground(true);
    QPalette light = Pleiras->palette();
    light.setColor(QPalette::Window, QColor(255, 250, 240));
    Pleiras->setPalette(light);
    Lleiras = Named(new QLabel(Pleiras), QStringLiteral("Lleiras"));
    Lleiras->setAlignment(Qt::AlignCenter);
    Lleiras->setWordWrap(true);
    QFont descriptionFont(QStringLiteral("Arial"));
    descriptionFont.setBold(true);
    descriptionFont.setPointSize(12);
    Lleiras->setFont(descriptionFont);
    (new QVBoxLayout(Pleiras))->addWidget(Lleiras);
    layout->addWidget(Pleiras, 1);

    auto* buttons = new QHBoxLayout;
    SBnincsmegelintezve = new TGomb(QStringLiteral("SBnincsmegelintezve"),
                                    Pictures::button(QStringLiteral("figyelmeztet")), this);
    SBelintezve =
        new TGomb(QStringLiteral("SBelintezve"), Pictures::button(QStringLiteral("ok")), this);
    // Both answer buttons keep at least 120 pixels of width and the default button height.
    for (TGomb* b : {SBnincsmegelintezve, SBelintezve})
        b->keepAtLeast({120, TGomb::kDefaultHeight});
    buttons->addWidget(SBnincsmegelintezve);
    buttons->addStretch(1);
    buttons->addWidget(SBelintezve);
    layout->addLayout(buttons);
    connect(SBelintezve, &QPushButton::clicked, this, &TFalert::SBelintezveClick);
    connect(SBnincsmegelintezve, &QPushButton::clicked, this, &TFalert::SBnincsmegelintezveClick);

    Plegkozelebb = Named(new QFrame(this), QStringLiteral("Plegkozelebb"));
    Plegkozelebb->setFixedHeight(160 - 12);
    auto* later = new QVBoxLayout(Plegkozelebb);
    later->setContentsMargins(0, 0, 0, 0);
    later->setSpacing(2);
    Label1 = Named(new QLabel(Plegkozelebb), QStringLiteral("Label1"));
    Llejar = Named(new QLabel(Plegkozelebb), QStringLiteral("Llejar"));
    Llejar->setWordWrap(true);
    QFont smallPrint = Llejar->font();
    smallPrint.setPointSizeF(smallPrint.pointSizeF() * 0.85);
    Llejar->setFont(smallPrint);
    RG = Named(new QFrame(Plegkozelebb), QStringLiteral("RG"));
    m_choiceLayout = new QGridLayout(RG);
    m_choiceLayout->setContentsMargins(4, 0, 4, 0);
    m_choiceLayout->setVerticalSpacing(0);
    // The group's ids are the choice indices, so idClicked hands RGClick exactly the index that
    // AnswerAlertLater expects.
    RGButtons = new QButtonGroup(this);
    connect(RGButtons, &QButtonGroup::idClicked, this, &TFalert::RGClick);
    later->addWidget(Label1);
    later->addWidget(RG, 1);
    later->addWidget(Llejar);
    layout->addWidget(Plegkozelebb);
    // The panel of choices stays hidden until the user chooses to postpone.
    Plegkozelebb->hide();

    RecPlay1 = new TRecPlay(this);
    RecPlay1->setObjectName(QStringLiteral("RecPlay1"));
    // RecPlay1 is never shown; it works on the diary's alert table and holds and plays the to-do's
    // sound.
    RecPlay1->Table = &m_dm.Ttodoalert;
    RecPlay1->hide();
}

void TFalert::retranslate()
{
    ApplyLanguageLocale(this); // calendars and pickers follow the language
    setWindowTitle(textOf("Falert.Caption", "Figyelmeztetés"));
    Label2->setText(textOf("Label2.Caption", "Időpont:"));
    Label3->setText(textOf("Label3.Caption", "Ügyintéző:"));
    Label4->setText(textOf("Label4.Caption", "Kategória:"));
    SBnincsmegelintezve->setText(textOf("SBnincsmegelintezve.Caption", "Nincs még\nelintézve"));
    SBnincsmegelintezve->setToolTip(
        textOf("SBnincsmegelintezve.Hint", "nincs elintézve még, figyelmeztessen késobb"));
    SBelintezve->setText(textOf("SBelintezve.Caption", "Már elintézve"));
    SBelintezve->setToolTip(textOf("SBelintezve.Hint", "legyen a teendő elintézett állapotú"));
    Label1->setText(textOf("Label1.Caption", "Mikor szóljak legközelebb?"));
    Llejar->setText(
        textOf("Llejar.Caption",
               "A pirossal jelölt időpontban a teendő elintézési határideje már le fog járni!"));
    RG->setToolTip(textOf("RG.Hint", "következő figyelmeztetés mikor történjen"));
    SBsugo->setToolTip(textOf("SBsugo.Hint", "súgó"));
    RecPlay1->setPlacebo(QStringLiteral("x"));
}

void TFalert::showModalFor(qint64 todoId)
{
    m_todoId = todoId;
    // exec blocks until the window closes. showEvent runs FormShow for m_todoId, so the id has to
    // be set before this call.
    exec();
}

void TFalert::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (visibilityChanged)
        visibilityChanged(true);
    // Every showing starts from a clean state, including one that follows a postponement.
    FormShow();
}

void TFalert::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    RecPlay1->StopPlaying();
    if (visibilityChanged)
        visibilityChanged(false);
}

void TFalert::FormShow()
{
    // Cleared again, so that closing is blocked for this showing until it is answered.
    m_answered = false;
    Lmikor->clear();
    Lugyintezo->clear();
    Lkategoria->clear();
    Lleiras->clear();
    SBnincsmegelintezve->show();
    Plegkozelebb->hide();
    // Returns to the short height after an earlier showing grew the window to kLongHeight.
    setFixedHeight(kShortHeight);
    m_deadline = dtv::kFarFuture;
    m_kind = 0;
    RecPlay1->Clear();

    bool sounds = true;
    try {
        sounds = ReadBool(m_dm, SettingKey::hangok);
    } catch (const ZirpaError&) {
        sounds = true; // the setting's default: an alert is heard
    }
    const AlertedTodo todo = ReadAlertedTodo(m_dm, m_todoId, sounds);
    // If the to-do is not found, the labels stay empty, yet the window still shows and waits for
    // an answer.
    if (todo.found) {
        m_kind = todo.kind;
        Lmikor->setText(todo.whenText);
        Lugyintezo->setText(todo.clerk);
        Lkategoria->setText(todo.categoryText);
        Lleiras->setText(todo.description);
        m_deadline = todo.deadline;
        // The sound is loaded only when sounds are on; with sounds off, playSound is not called at
        // all.
        if (sounds)
            RecPlay1->LoadSound(todo.sound);
        if (m_notifier)
            m_notifier->notifyAlert(m_todoId, todo.whenText, todo.description);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.width() / 2 - width() / 2, area.height() / 2 - kShortHeight / 2);
    }
    MakeTopmost(this);
    if (sounds)
        playSound();
}

void TFalert::playSound()
{
    // The to-do's own recorded sound takes precedence; without one, the default alert.wav plays.
    if (RecPlay1->HasSound()) {
        RecPlay1->Play();
        return;
    }
    m_defaultSound->setSource(QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("alert.wav")));
    m_defaultSound->play();
}

void TFalert::SBelintezveClick()
{
    qint64 newId = -1;
    try {
        // If storing fails, the window still closes and afterAnswer gets -1.
        newId = AnswerAlertDone(m_dm, m_todoId);
    } catch (const ZirpaError&) {
        newId = -1;
    }
    finish(newId);
}

void TFalert::SBnincsmegelintezveClick()
{
    // Rebuilt for every showing: the red marks depend on the clock now.
    const QList<QAbstractButton*> old = RGButtons->buttons();
    for (QAbstractButton* b : old) {
        RGButtons->removeButton(b);
        // Deleting a widget also takes it out of m_choiceLayout, so the grid starts empty.
        delete b;
    }
    const QVector<AlertChoice> choices = BuildAlertChoices(m_kind, m_deadline, Now());
    bool anyRed = false;
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices[i].text, RG);
        button->setObjectName(QStringLiteral("RG_%1").arg(choices[i].index));
        button->setFont(bold);
        button->setStyleSheet(choices[i].red ? QStringLiteral("color: red;")
                                             : QStringLiteral("color: black;"));
        button->setProperty("red", choices[i].red);
        anyRed = anyRed || choices[i].red;
        RGButtons->addButton(button, choices[i].index);
        // Choices fill columns of four: position i goes to row i % 4 and column i / 4. For
        // example, the sixth choice (i = 5) lands in row 1 of column 1.
        m_choiceLayout->addWidget(button, i % 4, i / 4);
    }
    // The warning line appears only when at least one choice is red.
    Llejar->setVisible(anyRed);
    SBnincsmegelintezve->hide();
    Plegkozelebb->show();
    // Up by 80 px as it grows: in client coordinates, which are known at once,
    // where the frame's position may not be reported yet.
    const QRect area = geometry();
    setFixedHeight(kLongHeight);
    // For example, a window at y 300 moves to y 220 with height kLongHeight.
    setGeometry(area.x(), area.y() - 80, area.width(), kLongHeight);
}

void TFalert::RGClick(int index)
{
    try {
        // Even when storing fails, finish runs and the window closes.
        AnswerAlertLater(m_dm, m_todoId, index, m_deadline, NowZoned());
    } catch (const ZirpaError&) {
        // Not stored: the to-do stays due and comes again.
    }
    finish(-1);
}

void TFalert::finish(qint64 selectId)
{
    // This is set first, so a notification answer or a withdraw that arrives later does nothing,
    // and closing is no longer ignored.
    m_answered = true;
    if (m_notifier)
        m_notifier->closeAlert(m_todoId);
    if (afterAnswer)
        afterAnswer(selectId);
    accept();
}

void TFalert::setNotifier(DesktopNotifier* notifier)
{
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = notifier;
    if (!m_notifier)
        return;
    connect(m_notifier, &DesktopNotifier::alertCompleted, this, &TFalert::answeredInNotification);
    connect(m_notifier, &DesktopNotifier::openRequested, this, &TFalert::bringForward);
}

void TFalert::answeredInNotification(qint64 todoId, qint64 newId)
{
    // The notification did what "Már elintézve" does: only the window is left.
    if (isVisible() && !m_answered && todoId == m_todoId)
        finish(newId);
}

void TFalert::bringForward(qint64 todoId)
{
    if (!isVisible() || todoId != m_todoId)
        return;
    raise();
    activateWindow();
}

void TFalert::withdraw()
{
    // Closes an unanswered window without storing anything. Unlike finish, it neither closes the
    // notification nor calls afterAnswer.
    if (!isVisible() || m_answered)
        return;
    m_answered = true; // lets the window close
    // QDialog::done is called directly, because this class's reject does nothing.
    QDialog::done(QDialog::Rejected);
}

void TFalert::reject()
{
    // Esc and the window manager's close: only an answer ends the reminder.
}

void TFalert::closeEvent(QCloseEvent* event)
{
    // A close request is refused while the to-do is unanswered.
    if (!m_answered)
        event->ignore();
}

void TFalert::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        bool handled = false;
        HandleHelpKey(Qt::Key_F1, handled, SBsugo);
        return;
    }
    // Both keys are swallowed here, so neither reaches QDialog's own handling.
    if (event->key() == Qt::Key_F4 || event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
