#pragma once

#include <QString>
#include <exception>
#include <string>

// The one error type raised by storage, settings and the utilities: it carries
// the message, already in the current language, that the catching action shows.
class ZirpaError : public std::exception
{
public:
    explicit ZirpaError(QString message);
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};
