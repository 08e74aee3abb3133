#pragma once

#include <QByteArray>
#include <QString>

// What the update server's reply to the version check says.
struct UpdateReply
{
    enum class Kind {
        NoConnection,       // no reply: no network, a refused connection, a failure status
        CommunicationError, // a reply that is not one of ours
        UpToDate,
        NewVersion,
    };
    Kind kind = Kind::NoConnection;
    QString changes; // the list of changes of a new version, as plain text
};

// The longest reply that is read; a longer one is not ours.
inline constexpr qsizetype kMaxUpdateReplyBytes = 64 * 1024;

// "!1" and the changes: a new version; "!" alone or "!" and anything but "1":
// up to date; anything else, an empty reply, one too long or one that is no
// UTF-8 text: a communication error.
[[nodiscard]] UpdateReply ReadUpdateReply(const QByteArray& body);
