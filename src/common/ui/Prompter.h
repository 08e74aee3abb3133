#pragma once

#include <QString>

#include <memory>

class QWidget;

// Every message box, question and file dialog of the program goes through the
// installed prompter, so tests can answer them without a modal window.
class Prompter
{
public:
    enum class MessageKind { Error, Warning, Info };

    virtual ~Prompter() = default;
    virtual void showMessage(MessageKind kind, const QString& title, const QString& text) = 0;
    virtual bool askYesNo(const QString& question) = 0;
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // A file to write; empty when the user cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
};

// The prompter that shows real windows.
class WidgetPrompter : public Prompter
{
public:
    void showMessage(MessageKind kind, const QString& title, const QString& text) override;
    bool askYesNo(const QString& question) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
};

[[nodiscard]] Prompter& CurrentPrompter();

// Installs a prompter for its lifetime; the previous one comes back at the end.
class ScopedPrompter
{
public:
    explicit ScopedPrompter(Prompter& prompter);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* m_previous;
};
