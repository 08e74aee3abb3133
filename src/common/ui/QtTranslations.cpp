#include "common/ui/QtTranslations.h"

#include "common/Languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslations::QtTranslations(QObject* parent) : QObject(parent)
{
    followLanguage();
    connect(&Languages::instance(), &Languages::languageChanged, this,
            &QtTranslations::followLanguage);
}

QtTranslations::~QtTranslations()
{
    removeInstalled();
}

void QtTranslations::followLanguage()
{
    removeInstalled();
    const QLocale locale = LocaleOfLcid(Languages::instance().currentLcid());
    // Debian ships a qtbase_en catalogue too; it would only restate the source texts.
    if (locale.language() == QLocale::English)
        return;
    auto translator = std::make_unique<QTranslator>();
    // A language without a catalogue (or a machine without Qt's translations)
    // keeps Qt's English texts; the program's own texts are not affected.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    if (QCoreApplication::installTranslator(translator.get()))
        m_translator = std::move(translator);
}

void QtTranslations::removeInstalled()
{
    if (!m_translator)
        return;
    QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
}
