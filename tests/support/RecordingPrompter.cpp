/*
 * Stands in for the prompter in tests: it records each message and question and answers from
 * queues the test fills beforehand. A yes/no question gets false once its queue is empty, and a
 * file dialog gets an empty name. Open and save take names from the same queue.
 */
#include "support/RecordingPrompter.h"

void RecordingPrompter::showMessage(MessageKind kind, const QString& title, const QString& text)
{
    messages.push_back({kind, title, text});
}

bool RecordingPrompter::askYesNo(const QString& question)
{
    questions << question;
    return answers.isEmpty() ? false : answers.dequeue();
}

QString RecordingPrompter::openFileName(QWidget*, const QString&, const QString&, const QString&)
{
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString RecordingPrompter::saveFileName(QWidget*, const QString&, const QString&, const QString&)
{
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}
