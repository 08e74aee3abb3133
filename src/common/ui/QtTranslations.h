#pragma once

#include <QObject>

#include <memory>

class QTranslator;

// Qt's own dialogs and standard buttons (file dialog, "Cancel", ...) speak the
// program's current language: the matching qtbase catalogue of Qt's
// translations folder is installed, and swapped whenever the language changes.
// English needs none, since Qt's own texts are English.
class QtTranslations : public QObject
{
    Q_OBJECT

public:
    explicit QtTranslations(QObject* parent = nullptr);
    ~QtTranslations() override;
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

private:
    void followLanguage();
    void removeInstalled();

    std::unique_ptr<QTranslator> m_translator;
};
