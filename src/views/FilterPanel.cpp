/*
 * Builds the right-hand filter panel and wires its controls so that changes end in filtersChanged,
 * granularityChanged (for the row slider) or dateClicked (for the calendar). currentFilter reads
 * the controls back as a ListFilter. buildControls must run before connectControls and
 * retranslate, since both use the widgets it creates; the control texts stay empty until
 * retranslate fills them. Text the user types goes through a single-shot timer, while clicks,
 * choices and text set by the program refresh at once through refreshNow, which stops that timer.
 * The category list is filled from the kategoria table.
 */
#include "views/FilterPanel.h"

#include "common/DateFormat.h"
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ui/Pictures.h"
#include "common/ui/WindowUtil.h"
#include "model/AgendaLayout.h"
#include "storage/Query.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Fallback texts for the four order items and the seven radio buttons, used when the language
// table has no entry. Their counts must match the 4 combo items and 7 buttons created in
// buildControls.
const char* const kOrderItems[] = {"felül a hamarabb lejáró", "felül a hamarabb elintézhető",
                                   "felül a korábbi figyelmeztetés",
                                   "felül a legújabban létrehozott"};
const char* const kWhenItems[] = {
    "mindegyiket",          "ma elintézhető",         "ma el kell intézni",
    "holnap elintézhető",   "holnap el kell intézni", "héten elintézhető",
    "héten el kell intézni"};

// Looks the key up under the TForm1 section of the current language, falling back to the given
// UTF-8 text.
QString textOf(const QString& key, const char* hungarian)
{
    return Languages::instance().windowText(QStringLiteral("TForm1"), key,
                                            QString::fromUtf8(hungarian));
}

// The Enter key in a text filter does nothing.
class SwallowEnter : public QObject
{
public:
    using QObject::QObject;
    // Returning true stops the key press before the line edit sees it. Other keys and events pass
    // to the base filter, which lets them through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

FilterPanel::FilterPanel(Database& database, QWidget* parent) : QWidget(parent), m_db(database)
{
    setObjectName(QStringLiteral("Pszur"));
    buildControls();
    connectControls();
    retranslate();
}

void FilterPanel::buildControls()
{
    // The filters scroll on a low screen; the summary bar stays at the bottom.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    // m_scroll is kept for openWidth. Because the content resizes with the scroll area and there
    // is no horizontal bar, the filters must fit across the panel.
    auto* scroll = m_scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("SBszur"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);

    GBdatum = Named(new QGroupBox(this), QStringLiteral("GBdatum"));
    DTP = Named(new QCalendarWidget(GBdatum), QStringLiteral("DTP"));
    DTP->setFirstDayOfWeek(Qt::Monday);
    DTP->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    DTP->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    // The calendar is drawn at 85% of its font size, with no week numbers and one-letter day
    // names, and its minimum width is set to 0 so that it fits the narrow panel.
    QFont small = DTP->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    DTP->setFont(small);
    DTP->setMinimumWidth(0);
    (new QVBoxLayout(GBdatum))->addWidget(DTP);
    layout->addWidget(GBdatum);

    GBbeosztas = Named(new QGroupBox(this), QStringLiteral("GBbeosztas"));
    TBbeosztas = Named(new QSlider(Qt::Horizontal, GBbeosztas), QStringLiteral("TBbeosztas"));
    // There is one slider position per entry of kAgendaGranularities. A page step of 1 makes a
    // page key or a click on the track move one position, as the arrow keys do.
    TBbeosztas->setRange(0, int(kAgendaGranularities.size()) - 1);
    TBbeosztas->setPageStep(1);
    TBbeosztas->setTickPosition(QSlider::TicksBelow);
    TBbeosztas->setTickInterval(1);
    TBbeosztas->setValue(TBbeosztas->maximum()); // 60 minutes
    (new QVBoxLayout(GBbeosztas))->addWidget(TBbeosztas);
    layout->addWidget(GBbeosztas);

    GBrendez = Named(new QGroupBox(this), QStringLiteral("GBrendez"));
    CBorder = Named(new QComboBox(GBrendez), QStringLiteral("CBorder"));
    CBorder->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBorder->setMinimumContentsLength(12);
    // Four empty items whose texts come from retranslate. Their indexes are the order value that
    // currentFilter reports.
    for (int i = 0; i < 4; ++i)
        CBorder->addItem(QString());
    (new QVBoxLayout(GBrendez))->addWidget(CBorder);
    layout->addWidget(GBrendez);

    GBszoveg = Named(new QGroupBox(this), QStringLiteral("GBszoveg"));
    auto* text = new QVBoxLayout(GBszoveg);
    text->setSpacing(3);
    Lszur_leiras = Named(new QLabel(GBszoveg), QStringLiteral("Lszur_leiras"));
    Eszur_leiras = Named(new QLineEdit(GBszoveg), QStringLiteral("Eszur_leiras"));
    Eszur_leiras->setMaxLength(255);
    Lszur_ugyintezo = Named(new QLabel(GBszoveg), QStringLiteral("Lszur_ugyintezo"));
    Eszur_ugyintezo = Named(new QLineEdit(GBszoveg), QStringLiteral("Eszur_ugyintezo"));
    Eszur_ugyintezo->setMaxLength(20);
    Lszur_leiras->setBuddy(Eszur_leiras);
    Lszur_ugyintezo->setBuddy(Eszur_ugyintezo);
    for (QWidget* w :
         {static_cast<QWidget*>(Lszur_leiras), static_cast<QWidget*>(Eszur_leiras),
          static_cast<QWidget*>(Lszur_ugyintezo), static_cast<QWidget*>(Eszur_ugyintezo)})
        text->addWidget(w);
    // Each filter object is parented to its line edit, so it is deleted together with it.
    Eszur_leiras->installEventFilter(new SwallowEnter(Eszur_leiras));
    Eszur_ugyintezo->installEventFilter(new SwallowEnter(Eszur_ugyintezo));
    layout->addWidget(GBszoveg);

    GBszur_mikor = Named(new QGroupBox(this), QStringLiteral("GBszur_mikor"));
    auto* when = new QVBoxLayout(GBszur_mikor);
    when->setSpacing(0);
    // The button ids 0..6 are what whenItem returns and setWhenItem takes. Button 0 starts
    // checked.
    mikorButtons = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        auto* button = new QRadioButton(GBszur_mikor);
        button->setObjectName(QStringLiteral("GBszur_mikor_%1").arg(i));
        mikorButtons->addButton(button, i);
        when->addWidget(button);
    }
    mikorButtons->button(0)->setChecked(true);
    layout->addWidget(GBszur_mikor);

    GBallapot = Named(new QGroupBox(this), QStringLiteral("GBallapot"));
    auto* status = new QVBoxLayout(GBallapot);
    // Only the first status box starts checked, so by default the filter has showPending without
    // showDone.
    CHBszur_elintezve0 = Named(new QCheckBox(GBallapot), QStringLiteral("CHBszur_elintezve0"));
    CHBszur_elintezve1 = Named(new QCheckBox(GBallapot), QStringLiteral("CHBszur_elintezve1"));
    CHBszur_elintezve0->setChecked(true);
    status->addWidget(CHBszur_elintezve0);
    status->addWidget(CHBszur_elintezve1);
    layout->addWidget(GBallapot);

    GBkategoria = Named(new QGroupBox(this), QStringLiteral("GBkategoria"));
    LBszur_kategoria = Named(new QListWidget(GBkategoria), QStringLiteral("LBszur_kategoria"));
    LBszur_kategoria->setIconSize(QSize(16, 16));
    LBszur_kategoria->setUniformItemSizes(true);
    (new QVBoxLayout(GBkategoria))->addWidget(LBszur_kategoria);
    // Room for seven 20-pixel rows plus 6 pixels, matching the 20-pixel item height set in
    // FillCategoryFilter. Stretch 1 gives this box any spare height.
    LBszur_kategoria->setMinimumHeight(7 * 20 + 6);
    layout->addWidget(GBkategoria, 1);


    // Pstatus_o0 holds the fixed caption. Pstatus_o1 and Pstatus_o2 are right-aligned with stretch
    // 1 each and share the rest of the bar for the count and total length that showSummary sets.
    Pstatus_o = Named(new QFrame(this), QStringLiteral("Pstatus_o"));
    Pstatus_o->setFrameShape(QFrame::StyledPanel);
    auto* summary = new QHBoxLayout(Pstatus_o);
    summary->setContentsMargins(4, 1, 4, 1);
    Pstatus_o0 = Named(new QLabel(Pstatus_o), QStringLiteral("Pstatus_o0"));
    Pstatus_o1 = Named(new QLabel(Pstatus_o), QStringLiteral("Pstatus_o1"));
    Pstatus_o2 = Named(new QLabel(Pstatus_o), QStringLiteral("Pstatus_o2"));
    Pstatus_o1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Pstatus_o2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary->addWidget(Pstatus_o0);
    summary->addWidget(Pstatus_o1, 1);
    summary->addWidget(Pstatus_o2, 1);
    outer->addWidget(Pstatus_o);
}

void FilterPanel::connectControls()
{
    // Typing refreshes once it pauses; a newer keystroke starts the pause
    // again, so the list is never built for a text that is already gone.
    m_typingPause = new QTimer(this);
    // Restarting the single-shot timer on every keystroke moves the timeout kTypingPauseMs past
    // the latest key. For example, keys at 0, 100 and 200 ms give one refresh at 350 ms.
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(kTypingPauseMs);
    connect(m_typingPause, &QTimer::timeout, this, &FilterPanel::filtersChanged);
    for (QLineEdit* edit : {Eszur_leiras, Eszur_ugyintezo}) {
        // textEdited comes first, for the user's edits only; a text the
        // program sets refreshes at once, as every other control does.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            // Marks the textChanged that follows as the user's; the textChanged handler clears the
            // mark.
            m_typed = true;
            m_typingPause->start();
        });
        connect(edit, &QLineEdit::textChanged, this, [this] {
            // std::exchange reads and clears the flag in one step. A user edit therefore only
            // leaves the timer running, while setText from code, which emits no textEdited,
            // refreshes at once. Clearing the flag here keeps a later text set by the program from
            // being taken for typing.
            if (!std::exchange(m_typed, false))
                refreshNow();
        });
    }
    // currentIndexChanged also fires for changes made from code, so setting the order
    // programmatically refreshes as well.
    connect(CBorder, &QComboBox::currentIndexChanged, this, &FilterPanel::refreshNow);
    // idClicked fires on a click but not on setChecked, so setWhenItem from code does not refresh
    // by itself.
    connect(mikorButtons, &QButtonGroup::idClicked, this, &FilterPanel::refreshNow);
    // toggled also covers the space bar on a focused check box.
    connect(CHBszur_elintezve0, &QCheckBox::toggled, this, &FilterPanel::refreshNow);
    connect(CHBszur_elintezve1, &QCheckBox::toggled, this, &FilterPanel::refreshNow);
    // FillCategoryFilter blocks this signal while it rebuilds the list, so a refill triggers no
    // refresh.
    connect(LBszur_kategoria, &QListWidget::currentRowChanged, this, &FilterPanel::refreshNow);
    // The calendar's date is passed straight on through the panel's own dateClicked signal.
    connect(DTP, &QCalendarWidget::clicked, this, &FilterPanel::dateClicked);
    // The keys of the calendar pick a date as well as a click does.
    connect(DTP, &QCalendarWidget::activated, this, &FilterPanel::dateClicked);
    // The slider only updates its tooltip and reports the new minutes; it never emits
    // filtersChanged.
    connect(TBbeosztas, &QSlider::valueChanged, this, [this] {
        updateGranularityHint();
        emit granularityChanged(granularityMinutes());
    });
}

void FilterPanel::refreshNow()
{
    // This refresh reads the texts as they are: one still waiting for the
    // typing to pause has nothing left to do.
    m_typingPause->stop();
    emit filtersChanged();
}

bool FilterPanel::typingRefreshPending() const
{
    // True from a keystroke until the pause runs out or refreshNow stops the timer.
    return m_typingPause->isActive();
}

void FilterPanel::setViewPage(int page)
{
    // Any page other than 0 counts as a calendar page for what is shown. updateDateHint sets a
    // tooltip only for pages 1 and 2, so on page 0 the calendar keeps the tooltip it had.
    const bool list = page == 0;
    GBrendez->setVisible(list);
    GBszur_mikor->setVisible(list);
    GBdatum->setVisible(!list);
    GBbeosztas->setVisible(!list);
    m_viewPage = page;
    updateDateHint();
}

void FilterPanel::updateDateHint()
{
    if (m_viewPage == 1)
        DTP->setToolTip(ConstText(u"SXZirpaViewDayDTPHint"));
    else if (m_viewPage == 2)
        DTP->setToolTip(ConstText(u"SXZirpaViewWeekDTPHint"));
}

int FilterPanel::granularityMinutes() const
{
    // The position is clamped into the table's range before indexing, so an index outside the
    // table can never be read.
    return kAgendaGranularities[size_t(std::clamp(TBbeosztas->value(), 0,
                                                  int(kAgendaGranularities.size()) - 1))];
}

void FilterPanel::setGranularityPosition(int position)
{
    // QSlider clamps the value to its range and emits valueChanged only when the position actually
    // changes; the tooltip and granularityChanged then follow.
    TBbeosztas->setValue(position);
}

void FilterPanel::updateGranularityHint()
{
    TBbeosztas->setToolTip(QString::number(granularityMinutes()) + u' ' +
                           ConstText(u"SSajatunitMinutes"));
}

int FilterPanel::whenItem() const
{
    // checkedId is -1 when no button is checked, and that case reads as item 0.
    return std::max(0, mikorButtons->checkedId());
}

void FilterPanel::setWhenItem(int item)
{
    // An id outside 0..6 has no button and is ignored, leaving the current choice unchanged.
    if (QAbstractButton* button = mikorButtons->button(item))
        button->setChecked(true);
}

ListFilter FilterPanel::currentFilter() const
{
    ListFilter filter;
    filter.order = CBorder->currentIndex();
    filter.leiras = Eszur_leiras->text();
    filter.ugyintezo = Eszur_ugyintezo->text();
    // Row 0 is the "all" item that FillCategoryFilter adds first, and it gives -1. Any other row
    // has its id looked up by the item's text.
    filter.categoryId = LBszur_kategoria->currentRow() > 0 ? FilterCategoryId() : -1;
    filter.showPending = CHBszur_elintezve0->isChecked();
    filter.showDone = CHBszur_elintezve1->isChecked();
    filter.when = whenItem();
    return filter;
}

void FilterPanel::FillCategoryFilter(qint64 categoryId)
{
    // Signals stay blocked for the whole refill, so clearing the list and selecting a row emit no
    // currentRowChanged and therefore no filtersChanged.
    const QSignalBlocker blocker(LBszur_kategoria);
    LBszur_kategoria->clear();
    LBszur_kategoria->addItem(ConstText(u"SXZirpaAll"));
    // Stays at row 0 when no id matches; for example, a categoryId of -1 selects "all". Because
    // "all" sits at row 0, the third category in ord order lands on row 3.
    int selected = 0;
    Query qkat(m_db);
    qkat.setSql(QStringLiteral("SELECT id, nev, kep FROM kategoria ORDER BY ord"));
    qkat.open();
    for (; !qkat.eof(); qkat.next()) {
        auto* item =
            new QListWidgetItem(qkat.value(QStringLiteral("nev")).toString(), LBszur_kategoria);
        const QVariant kep = qkat.value(QStringLiteral("kep"));
        // A null kep leaves the item without an icon.
        if (!kep.isNull())
            item->setIcon(Pictures::categoryIcon(kep.toInt()));
        // Width 0 and height 20. With uniform item sizes every row is 20 pixels, which the list's
        // minimum height in buildControls relies on.
        item->setSizeHint(QSize(0, 20));
        if (qkat.value(QStringLiteral("id")).toLongLong() == categoryId)
            selected = LBszur_kategoria->count() - 1;
    }
    qkat.close();
    LBszur_kategoria->setCurrentRow(selected);
}

qint64 FilterPanel::FilterCategoryId() const
{
    const QListWidgetItem* item = LBszur_kategoria->currentItem();
    if (!item)
        return -1;
    // A database error during the lookup reads as -1, the same as no match, so currentFilter then
    // applies no category.
    try {
        Query q(m_db);
        q.setSql(QStringLiteral("SELECT id FROM kategoria WHERE nev=:knev"));
        q.setParam(QStringLiteral("knev"), item->text());
        q.open();
        // eof right after open means that no category has this name.
        return q.eof() ? -1 : q.value(QStringLiteral("id")).toLongLong();
    } catch (const ZirpaError&) {
        return -1;
    }
}

void FilterPanel::showSummary(int count, int minutes)
{
    // Pstatus_o0 keeps its caption; only the count and the duration text for the minutes change.
    Pstatus_o1->setText(QString::number(count) + u' ' + ConstText(u"SXZirpaCount"));
    Pstatus_o2->setText(DurationText(minutes));
}

void FilterPanel::clearSummary()
{
    Pstatus_o1->clear();
    Pstatus_o2->clear();
}

void FilterPanel::retranslate()
{
    GBrendez->setTitle(textOf("GBrendez.Caption", "Sorbarendezés"));
    CBorder->setToolTip(textOf("CBorder.Hint", "a táblázat rendezési módjának változtatása"));
    // Each item keeps its index and only its text is replaced, so the current order choice
    // survives a language change.
    for (int i = 0; i < 4; ++i)
        CBorder->setItemText(i, textOf(QStringLiteral("CBorder.Items[%1]").arg(i), kOrderItems[i]));
    GBszoveg->setTitle(textOf("GBszoveg.Caption", "Szöveg szűrés"));
    Lszur_leiras->setText(textOf("Lszur_leiras.Caption", "Leírás:"));
    Eszur_leiras->setToolTip(textOf("Eszur_leiras.Hint", "teendő leírás részszöveg szűrés"));
    Lszur_ugyintezo->setText(textOf("Lszur_ugyintezo.Caption", "Ügyintéző:"));
    Eszur_ugyintezo->setToolTip(
        textOf("Eszur_ugyintezo.Hint", "teendő ügyintéző részszöveg szűrés"));
    GBszur_mikor->setTitle(textOf("GBszur_mikor.Caption", "Mikori teendőket mutasson"));
    GBszur_mikor->setToolTip(textOf("GBszur_mikor.Hint", "szűrés a teendő dátumára"));
    for (int i = 0; i < 7; ++i)
        mikorButtons->button(i)->setText(
            textOf(QStringLiteral("GBszur_mikor.Items[%1]").arg(i), kWhenItems[i]));
    GBallapot->setTitle(textOf("GBallapot.Caption", "Állapot szűrés"));
    CHBszur_elintezve0->setText(textOf("CHBszur_elintezve0.Caption", "nincs elintézve"));
    CHBszur_elintezve0->setToolTip(textOf(
        "CHBszur_elintezve0.Hint", "mutatja azokat a teendőket, amik még nincsenek elintézve"));
    CHBszur_elintezve1->setText(textOf("CHBszur_elintezve1.Caption", "már elintézve"));
    CHBszur_elintezve1->setToolTip(textOf(
        "CHBszur_elintezve1.Hint", "mutatja azokat a teendőket, amik már el vannak intézve"));
    GBkategoria->setTitle(textOf("GBkategoria.Caption", "Kategória szűrés"));
    LBszur_kategoria->setToolTip(textOf("LBszur_kategoria.Hint", "szűrés a teendő kategóriájára"));
    GBdatum->setTitle(textOf("GBdatum.Caption", "Megjelenített dátum kiválasztása"));
    GBbeosztas->setTitle(textOf("GBbeosztas.Caption", "Beosztás"));
    // Both hints depend on state (the page and the slider position), so they are rebuilt here in
    // the new language.
    updateDateHint();
    updateGranularityHint();
    Pstatus_o->setToolTip(textOf(
        "Pstatus_o.Hint", "leszűrt teendők összegzése\n(teendők száma, időtartamok összege)"));
    Pstatus_o0->setText(textOf("Pstatus_o.Panels[0].Text", "Összesítés:"));
    ApplyLanguageLocale(DTP);
    // Only the "all" row is translated; category names are shown as stored. The list is empty
    // until the first FillCategoryFilter, which is why the count is checked.
    if (LBszur_kategoria->count() > 0)
        LBszur_kategoria->item(0)->setText(ConstText(u"SXZirpaAll"));
}

int FilterPanel::openWidth() const
{
    // The content's minimum width, plus the vertical scroll bar's width, plus 2 pixels. For
    // example, 230 + 17 + 2 = 249, which is above the 202 floor.
    const int needed = m_scroll->widget()->minimumSizeHint().width() +
                       m_scroll->verticalScrollBar()->sizeHint().width() + 2;
    return std::max(202, needed);
}
