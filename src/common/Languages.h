#pragma once

#include "common/LanguageFile.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>
#include <optional>

inline constexpr int kHungarianLcid = 1038;

// Short language code used in file names: 1038 "hu", 1033 "en", 1031 "ge";
// any other identifier gives "hu".
[[nodiscard]] QString LanguageCodeOfLcid(int lcid);
// The reverse: "hu" 1038, "en" 1033, "ge" 1031; any other code gives 1038.
[[nodiscard]] int LcidOfLanguageCode(const QString& code);
// The locale whose date and time formats and names a language uses; 0 and
// identifiers Qt does not know stand for Hungarian.
[[nodiscard]] QLocale LocaleOfLcid(int lcid);

// The language machinery: the built-in Hungarian plus one language per *.lng
// file of the program folder, the current language and its locale.
class Languages : public QObject
{
    Q_OBJECT

public:
    static Languages& instance();

    // Back to Hungarian only, as at the start of the machinery.
    void reset();
    // Offers every well-formed *.lng file directly in the folder; a malformed
    // file is skipped. A later file with the same LANGID replaces an earlier one.
    void scanFolder(const QString& folder);

    [[nodiscard]] int count() const { return int(m_files.size()) + 1; }
    // Entry 0 is the built-in Hungarian.
    [[nodiscard]] int lcidAt(int index) const;
    [[nodiscard]] QString displayName(int index) const;
    [[nodiscard]] int currentLcid() const { return m_currentLcid; }
    [[nodiscard]] int defaultLcid() const { return kHungarianLcid; }
    [[nodiscard]] const QLocale& locale() const { return m_locale; }

    // Makes the language current (0 stands for Hungarian). The formats follow
    // the identifier even when no language file exists for it; the texts then
    // stay Hungarian.
    void setLanguage(int lcid);

    // The current language's own text of a constant, if its file has one.
    [[nodiscard]] std::optional<QString> translatedConstant(QStringView name) const;
    // The current language's text of a window property ("SBuj.Caption" in
    // section "TForm1"), or the Hungarian default given by the window.
    [[nodiscard]] QString windowText(const QString& window, const QString& key,
                                     const QString& hungarian) const;

    // Told of every window text asked for, whatever the language; lets a test
    // check that the language files hold every key the windows really use.
    // An empty function removes the observer.
    using RequestObserver =
        std::function<void(const QString& window, const QString& key, const QString& hungarian)>;
    void setRequestObserver(RequestObserver observer) { m_requestObserver = std::move(observer); }

signals:
    void languageChanged();

private:
    Languages();

    QVector<LanguageFile> m_files;
    int m_currentLcid = kHungarianLcid;
    const LanguageFile* m_current = nullptr;
    QLocale m_locale;
    RequestObserver m_requestObserver;
};
