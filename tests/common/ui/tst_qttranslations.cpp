#include "common/Languages.h"
#include "common/ui/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

namespace {

constexpr int kHungarian = 1038;
constexpr int kEnglish = 1033;
constexpr int kGerman = 1031;

// What Qt's own catalogue of a language says for a text, read straight from
// the installed file, so the test does not depend on a Qt release's wording.
// No catalogue stands for English: Qt's source texts. Empty when the file is missing.
QString catalogueText(const QString& catalogue, const char* context, const char* source)
{
    if (catalogue.isEmpty())
        return QString::fromLatin1(source);
    QTranslator reference;
    if (!reference.load(QStringLiteral("qtbase_") + catalogue,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return {};
    return reference.translate(context, source);
}

} // namespace

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }
    void cleanup() { Languages::instance().reset(); }

    // The texts a Hungarian or German user met in English in the file dialog
    // and on the standard buttons.
    void qtDialogTextsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        const QList<std::pair<QByteArray, QByteArray>> texts = {
            {"QPlatformTheme", "Cancel"},
            {"QPlatformTheme", "Open"},
            {"QFileDialog", "Look in:"},
            {"QFileDialog", "File &name:"},
        };
        const QList<std::tuple<const char*, int, QString>> languages = {
            {"Hungarian", kHungarian, QStringLiteral("hu")},
            {"German", kGerman, QStringLiteral("de")},
            {"English", kEnglish, QString()},
        };
        for (const auto& [name, lcid, catalogue] : languages) {
            for (const auto& [context, source] : texts)
                QTest::addRow("%s %s", name, source.constData())
                    << lcid << catalogue << context << source;
        }
    }

    void qtDialogTextsFollowTheLanguage()
    {
        QFETCH(int, lcid);
        QFETCH(QString, catalogue);
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        const QString expected = catalogueText(catalogue, context, source);
        // A missing catalogue, or one without the text, would let the row pass for nothing.
        if (!catalogue.isEmpty())
            QVERIFY(!expected.isEmpty() && expected != QLatin1String(source));

        QtTranslations translations;
        // Start from a different language, so the row checks a real switch.
        Languages::instance().setLanguage(lcid == kGerman ? kHungarian : kGerman);
        Languages::instance().setLanguage(lcid);
        QCOMPARE(QCoreApplication::translate(context, source), expected);
    }

    // A dialog that is already open changes its buttons with the language, and
    // no earlier catalogue lingers after a switch.
    void openButtonBoxFollowsEverySwitch()
    {
        QtTranslations translations;
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QPushButton* cancel = box.button(QDialogButtonBox::Cancel);
        const QList<std::pair<int, QString>> steps = {
            {kGerman, QStringLiteral("de")},    {kEnglish, QString()},
            {kHungarian, QStringLiteral("hu")}, {kGerman, QStringLiteral("de")},
            {kHungarian, QStringLiteral("hu")}, {kEnglish, QString()},
        };
        for (const auto& [lcid, catalogue] : steps) {
            Languages::instance().setLanguage(lcid);
            QCoreApplication::processEvents(); // the language-change events
            QCOMPARE(cancel->text(), catalogueText(catalogue, "QPlatformTheme", "Cancel"));
        }
    }

    void startsInTheCurrentLanguageAndLeavesNothingBehind()
    {
        Languages::instance().setLanguage(kGerman);
        {
            QtTranslations translations;
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                     catalogueText(QStringLiteral("de"), "QPlatformTheme", "Cancel"));
        }
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
