/*
 * Keeps the list of readable language files and the one currently chosen, and answers constant and
 * window-text lookups from it, with built-in Hungarian as the fallback. scanFolder fills the list,
 * and setLanguage picks an entry by identifier and makes the matching QLocale Qt's default. List
 * index 0 stands for built-in Hungarian, with the files following from 1. m_current points into
 * m_files, so it is looked up again after every change of the list.
 */
#include "common/Languages.h"

#include <QDir>

namespace {

struct LcidLocale
{
    int lcid;
    QLocale::Language language;
    QLocale::Territory territory;
};

// The identifiers a language file may plausibly declare; anything else falls
// back to Hungarian formats.
constexpr LcidLocale kLcidLocales[] = {
    {1038, QLocale::Hungarian, QLocale::Hungary},
    {1033, QLocale::English, QLocale::UnitedStates},
    {2057, QLocale::English, QLocale::UnitedKingdom},
    {1031, QLocale::German, QLocale::Germany},
    {3079, QLocale::German, QLocale::Austria},
    {2055, QLocale::German, QLocale::Switzerland},
    {1036, QLocale::French, QLocale::France},
    {1040, QLocale::Italian, QLocale::Italy},
    {1034, QLocale::Spanish, QLocale::Spain},
    {3082, QLocale::Spanish, QLocale::Spain},
    {1045, QLocale::Polish, QLocale::Poland},
    {1029, QLocale::Czech, QLocale::CzechRepublic},
    {1051, QLocale::Slovak, QLocale::Slovakia},
    {1048, QLocale::Romanian, QLocale::Romania},
    {1050, QLocale::Croatian, QLocale::Croatia},
    {1060, QLocale::Slovenian, QLocale::Slovenia},
    {2074, QLocale::Serbian, QLocale::Serbia},
    {1058, QLocale::Ukrainian, QLocale::Ukraine},
    {1049, QLocale::Russian, QLocale::Russia},
    {1043, QLocale::Dutch, QLocale::Netherlands},
    {1053, QLocale::Swedish, QLocale::Sweden},
    {1030, QLocale::Danish, QLocale::Denmark},
    {1044, QLocale::NorwegianBokmal, QLocale::Norway},
    {1035, QLocale::Finnish, QLocale::Finland},
    {1046, QLocale::Portuguese, QLocale::Brazil},
    {2070, QLocale::Portuguese, QLocale::Portugal},
};

} // namespace

QString LanguageCodeOfLcid(int lcid)
{
    // Only English and German have codes of their own; any other identifier, known or not, maps to
    // "hu", and LcidOfLanguageCode maps back the same way.
    switch (lcid) {
    case 1033:
        return QStringLiteral("en");
    case 1031:
        return QStringLiteral("ge");
    default:
        return QStringLiteral("hu");
    }
}

int LcidOfLanguageCode(const QString& code)
{
    if (code == u"en")
        return 1033;
    if (code == u"ge")
        return 1031;
    return kHungarianLcid;
}

QLocale LocaleOfLcid(int lcid)
{
    for (const auto& entry : kLcidLocales) {
        if (entry.lcid == lcid)
            return QLocale(entry.language, entry.territory);
    }
    return QLocale(QLocale::Hungarian, QLocale::Hungary);
}

Languages& Languages::instance()
{
    static Languages languages;
    return languages;
}

Languages::Languages() : m_locale(LocaleOfLcid(kHungarianLcid)) {}

void Languages::reset()
{
    m_files.clear();
    m_current = nullptr;
    m_currentLcid = kHungarianLcid;
    m_locale = LocaleOfLcid(kHungarianLcid);
}

void Languages::scanFolder(const QString& folder)
{
    const int keep = m_currentLcid;
    m_current = nullptr; // m_files may reallocate below
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        std::optional<LanguageFile> file = ReadLanguageFile(dir.filePath(name));
        // Hungarian is built in, so a Hungarian file is ignored. Files are read in name order, and
        // a later file with an identifier already in the list replaces that entry in place,
        // keeping its position.
        if (!file || file->lcid == kHungarianLcid)
            continue;
        auto same = std::find_if(m_files.begin(), m_files.end(),
                                 [&](const LanguageFile& f) { return f.lcid == file->lcid; });
        if (same != m_files.end())
            *same = std::move(*file);
        else
            m_files.push_back(std::move(*file));
    }
    // The chosen identifier survives the rescan. If no file has it any more, m_current stays null
    // and lookups fall back to Hungarian, while m_currentLcid still names the lost language.
    m_currentLcid = keep;
    for (const LanguageFile& f : m_files) {
        if (f.lcid == m_currentLcid)
            m_current = &f;
    }
}

int Languages::lcidAt(int index) const
{
    // Example: with two files, indexes 1 and 2 give their identifiers, while 0, 3 or a negative
    // index give Hungarian.
    if (index <= 0 || index > m_files.size())
        return kHungarianLcid;
    return m_files[index - 1].lcid;
}

QString Languages::displayName(int index) const
{
    const QLocale loc = LocaleOfLcid(lcidAt(index));
    QString name = loc.nativeLanguageName();
    // The first letter is raised so the list shows capitalised names.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

void Languages::setLanguage(int lcid)
{
    // 0 stands for Hungarian as well.
    if (lcid == 0)
        lcid = kHungarianLcid;
    m_currentLcid = lcid;
    m_current = nullptr;
    for (const LanguageFile& f : m_files) {
        if (f.lcid == lcid)
            m_current = &f;
    }
    m_locale = LocaleOfLcid(lcid);
    QLocale::setDefault(m_locale);
    emit languageChanged();
}

std::optional<QString> Languages::translatedConstant(QStringView name) const
{
    if (!m_current)
        return std::nullopt;
    // Stored constant names are lower case, so the requested name is lowered too.
    const auto it = m_current->constants.constFind(name.toString().toLower());
    if (it == m_current->constants.constEnd())
        return std::nullopt;
    return *it;
}

QString Languages::windowText(const QString& window, const QString& key,
                              const QString& hungarian) const
{
    // The observer sees every request, including those answered with the Hungarian text, before
    // any lookup.
    if (m_requestObserver)
        m_requestObserver(window, key, hungarian);
    if (!m_current)
        return hungarian;
    const auto section = m_current->windows.constFind(window);
    if (section == m_current->windows.constEnd())
        return hungarian;
    // A key missing from the window's section also gives the Hungarian text.
    return section->value(key, hungarian);
}
