#pragma once

#include "common/ui/Prompter.h"

#include <QQueue>
#include <QString>
#include <QVector>

// Answers the program's boxes without showing them: records every message and
// question and answers questions from a prepared queue (no when it runs dry).
class RecordingPrompter : public Prompter
{
public:
    struct Message
    {
        MessageKind kind;
        QString title;
        QString text;
    };

    void showMessage(MessageKind kind, const QString& title, const QString& text) override;
    bool askYesNo(const QString& question) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    // Answered from the same queue as openFileName.
    QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;

    QVector<Message> messages;
    QStringList questions;
    QQueue<bool> answers;
    QQueue<QString> fileNames;
};

// Installs a RecordingPrompter for the lifetime of the object.
class RecordingPrompterScope
{
public:
    RecordingPrompterScope() : m_scope(prompter) {}
    RecordingPrompter prompter;

private:
    ScopedPrompter m_scope;
};
