#include "integration/UpdateReply.h"

#include <QStringDecoder>

UpdateReply ReadUpdateReply(const QByteArray& body)
{
    UpdateReply reply;
    reply.kind = UpdateReply::Kind::CommunicationError;
    if (body.isEmpty() || body.size() > kMaxUpdateReplyBytes || body.contains('\0'))
        return reply;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError() || !text.startsWith(u'!'))
        return reply;
    if (text.size() < 2 || text[1] != u'1') {
        reply.kind = UpdateReply::Kind::UpToDate;
        return reply;
    }
    reply.kind = UpdateReply::Kind::NewVersion;
    reply.changes = text.mid(2);
    return reply;
}
