// render_pictures.cpp - renders Zirpa's pictures from the Noto Color Emoji font.
//
// Zirpa's category pictures, list pictures and toolbar pictures are emoji of
// the Noto Color Emoji font (Debian package fonts-noto-color-emoji, SIL Open
// Font License 1.1), scaled down smoothly to their small sizes.
// The very-important mark (felkialto*.png) is drawn with QPainter.  The
// program icon (zirpa*.png) is a calendar page drawn with QPainter with the
// alarm clock emoji over it (a hand-drawn clock at 16 px).
//
// Build and run with data/pictures/render_pictures.sh, which (re)writes the
// PNG files and katkep_names.txt next to this file.  The normal build of
// Zirpa does not use this program; it only loads the PNG files.
//
// Usage: render_pictures <output directory>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

struct Picture {
    const char *emoji;   // UTF-8, may contain U+FE0F
    const char *meaning; // English meaning, for katkep_names.txt
};

// The category pictures; the index is the category picture number stored in
// Zirpa's data files, so entries may only be appended, never moved.
// Fixed at first start: 7 household, 17 sport, 72 fun, 92 work,
// 103 holiday, 118 program run.
const Picture kCategories[] = {
    {"📅", "appointment"}, // 0
    {"🗓️", "schedule / plan"}, // 1
    {"📆", "deadline"}, // 2
    {"⏰", "alarm / wake-up"}, // 3
    {"⏳", "waiting / time limit"}, // 4
    {"📌", "reminder"}, // 5
    {"⭐", "important"}, // 6
    {"🏠", "household"}, // 7
    {"🔥", "urgent"}, // 8
    {"⚠️", "warning"}, // 9
    {"💡", "idea"}, // 10
    {"👪", "family"}, // 11
    {"🧹", "cleaning"}, // 12
    {"🧺", "laundry"}, // 13
    {"🛏️", "sleep / bedroom"}, // 14
    {"🛋️", "furniture / living room"}, // 15
    {"🔑", "keys"}, // 16
    {"⚽", "sport"}, // 17
    {"🚪", "door / visitors"}, // 18
    {"🚿", "bathroom / plumbing"}, // 19
    {"🗑️", "rubbish collection"}, // 20
    {"🍼", "baby"}, // 21
    {"🧸", "children / toys"}, // 22
    {"🛒", "shopping"}, // 23
    {"🍽️", "lunch / dinner"}, // 24
    {"🍳", "cooking"}, // 25
    {"🍕", "pizza / takeaway"}, // 26
    {"🍰", "cake / pastry"}, // 27
    {"☕", "coffee"}, // 28
    {"🍷", "wine"}, // 29
    {"🍺", "beer / pub"}, // 30
    {"🍎", "fruit"}, // 31
    {"🥕", "vegetables"}, // 32
    {"🩺", "doctor"}, // 33
    {"💊", "medicine"}, // 34
    {"💉", "vaccination / blood test"}, // 35
    {"🪥", "dentist / teeth"}, // 36
    {"🏥", "hospital"}, // 37
    {"🩹", "first aid / injury"}, // 38
    {"🌡️", "fever / temperature"}, // 39
    {"👓", "optician / glasses"}, // 40
    {"🚑", "emergency"}, // 41
    {"🏝️", "rest / relaxation"}, // 42
    {"♨️", "thermal bath / spa"}, // 43
    {"🏀", "basketball"}, // 44
    {"🎾", "tennis"}, // 45
    {"🚲", "cycling"}, // 46
    {"👟", "running"}, // 47
    {"🩱", "swimming"}, // 48
    {"🎿", "skiing"}, // 49
    {"🥊", "boxing / gym"}, // 50
    {"🎣", "fishing"}, // 51
    {"🏆", "competition / trophy"}, // 52
    {"✈️", "flight"}, // 53
    {"🧳", "luggage / packing"}, // 54
    {"🏖️", "beach"}, // 55
    {"⛺", "camping"}, // 56
    {"🏔️", "mountains / hiking"}, // 57
    {"🗺️", "trip planning / map"}, // 58
    {"🚆", "train"}, // 59
    {"🚌", "bus"}, // 60
    {"🚕", "taxi"}, // 61
    {"🚢", "boat trip / ship"}, // 62
    {"🏨", "hotel"}, // 63
    {"🎫", "ticket"}, // 64
    {"🏰", "sightseeing / castle"}, // 65
    {"🚗", "car"}, // 66
    {"⛽", "refuelling"}, // 67
    {"🅿️", "parking"}, // 68
    {"🚦", "traffic / driving"}, // 69
    {"🏍️", "motorcycle"}, // 70
    {"🚚", "delivery / moving house"}, // 71
    {"🎉", "fun / party"}, // 72
    {"💰", "money"}, // 73
    {"💶", "cash"}, // 74
    {"💳", "card payment"}, // 75
    {"🏦", "bank"}, // 76
    {"🪙", "savings / coins"}, // 77
    {"🧾", "bills / receipt"}, // 78
    {"💸", "expenses"}, // 79
    {"📈", "income / investment"}, // 80
    {"💧", "water bill"}, // 81
    {"⚡", "electricity bill"}, // 82
    {"🔌", "electrical appliances"}, // 83
    {"☂️", "insurance"}, // 84
    {"🏫", "school"}, // 85
    {"🎒", "school bag"}, // 86
    {"📚", "study / books"}, // 87
    {"🎓", "exam / graduation"}, // 88
    {"🧮", "mathematics"}, // 89
    {"🔬", "science"}, // 90
    {"📐", "geometry / technical drawing"}, // 91
    {"💼", "work"}, // 92
    {"🌍", "geography / world"}, // 93
    {"✏️", "homework"}, // 94
    {"📝", "notes / writing"}, // 95
    {"📖", "reading"}, // 96
    {"📻", "music / radio"}, // 97
    {"🎸", "guitar"}, // 98
    {"🎹", "piano"}, // 99
    {"🎤", "singing / microphone"}, // 100
    {"🎧", "listening / headphones"}, // 101
    {"🎬", "film"}, // 102
    {"🎄", "holiday / Christmas"}, // 103
    {"📺", "television"}, // 104
    {"🍿", "cinema"}, // 105
    {"🎭", "theatre"}, // 106
    {"🎟️", "concert / event tickets"}, // 107
    {"🎮", "video game"}, // 108
    {"🎲", "board game"}, // 109
    {"♟️", "chess"}, // 110
    {"🧩", "puzzle"}, // 111
    {"🎯", "goal / target"}, // 112
    {"🐕", "dog"}, // 113
    {"🐈", "cat"}, // 114
    {"🐟", "fish / aquarium"}, // 115
    {"🐦", "bird"}, // 116
    {"🐎", "horse riding"}, // 117
    {"⚙️", "program run"}, // 118
    {"🐹", "small pets / vet"}, // 119
    {"🌻", "garden"}, // 120
    {"🌷", "flowers"}, // 121
    {"🌳", "trees / park"}, // 122
    {"🌱", "planting / seedlings"}, // 123
    {"🔨", "repairs"}, // 124
    {"🔧", "maintenance"}, // 125
    {"🪛", "DIY / screwdriver"}, // 126
    {"🧰", "toolbox"}, // 127
    {"🎨", "painting / decorating"}, // 128
    {"🎂", "birthday"}, // 129
    {"🎁", "present / gift"}, // 130
    {"🎈", "children's party"}, // 131
    {"🍾", "celebration / champagne"}, // 132
    {"💐", "name day / bouquet"}, // 133
    {"💍", "wedding / anniversary"}, // 134
    {"❤️", "love / partner"}, // 135
    {"🎆", "New Year's Eve / fireworks"}, // 136
    {"🎃", "Halloween / autumn"}, // 137
    {"☀️", "summer / sunny weather"}, // 138
    {"❄️", "winter / snow"}, // 139
    {"🌧️", "rain / weather"}, // 140
    {"☎️", "phone call"}, // 141
    {"📱", "mobile phone"}, // 142
    {"✉️", "letter"}, // 143
    {"📧", "e-mail"}, // 144
    {"📬", "post / mailbox"}, // 145
    {"📦", "parcel"}, // 146
    {"💻", "computer / laptop"}, // 147
    {"🖥️", "desktop computer"}, // 148
    {"🖨️", "printing"}, // 149
    {"💾", "backup"}, // 150
    {"🛜", "internet / Wi-Fi"}, // 151
    {"📷", "photography"}, // 152
    {"🤝", "meeting / agreement"}, // 153
    {"📋", "to-do list / clipboard"}, // 154
    {"📄", "document"}, // 155
    {"📁", "files / folder"}, // 156
    {"📊", "report / statistics"}, // 157
    {"📎", "attachment"}, // 158
    {"🖊️", "signature / pen"}, // 159
    {"🗞️", "newspaper"}, // 160
    {"🔒", "password / security"}, // 161
    {"⚖️", "law / court"}, // 162
    {"🏢", "office"}, // 163
    {"👕", "clothes"}, // 164
    {"💈", "hairdresser"}, // 165
    {"🧵", "sewing"}, // 166
};
constexpr int kCategoryCount = int(sizeof kCategories / sizeof kCategories[0]);
static_assert(kCategoryCount == 167, "katkep strips hold 167 pictures");

// Small pictures of the list and views (iluse16.png, iluse32.png).
const Picture kSmall[] = {
    {"✔️", "done (check mark)"},        // 0
    {"❌", "cancelled / no (cross)"},   // 1
    {"✏️", "modify (pencil)"},          // 2
    {"🗑️", "delete (wastebasket)"},     // 3
    {"🖨️", "print (printer)"},          // 4
    {"⚙️", "settings (gear)"},          // 5
    {"🔁", "recurring to-do (repeat)"}, // 6
    {"🔔", "pending alert (bell)"},     // 7
    {"🔕", "alert off (crossed bell)"}, // 8
    {"⏰", "alarm clock"},              // 9
    {"📅", "appointment"},              // 10
    {"🗓️", "new event (calendar)"},     // 11
    {"➕", "add (plus)"},               // 12
    {"📝", "edit text (memo)"},         // 13
    {"🕒", "time scale (clock face)"},  // 14
    {"✅", "mark done"},                // 15
    {"↩️", "mark not done (undo)"},     // 16
};
constexpr int kSmallCount = int(sizeof kSmall / sizeof kSmall[0]);
static_assert(kSmallCount == 17, "iluse strips hold 17 pictures");

// Flags of the languages the settings dialog offers (flags16.png, flags32.png),
// in the order of their Windows locale identifiers 1038, 1033, 1031.
const Picture kFlags[] = {
    {"🇭🇺", "Hungarian (Hungary)"}, // 0
    {"🇺🇸", "English (United States)"}, // 1
    {"🇩🇪", "German (Germany)"},    // 2
};
constexpr int kFlagCount = int(sizeof kFlags / sizeof kFlags[0]);

// Toolbar and button pictures: <name>24.png and <name>48.png.
// A non-empty badge is drawn smaller over the bottom right corner.
struct Tool {
    const char *name;
    const char *emoji;
    const char *badge;
};
const Tool kTools[] = {
    {"uj", "📄", "➕"},
    {"modosit", "✏️", ""},
    {"torol", "🗑️", ""},
    {"nyomtat", "🖨️", ""},
    {"beallit", "⚙️", ""},
    {"ok", "✔️", ""},
    {"megse", "❌", ""},
    {"sugo", "❓", ""},
    {"lejatszas", "▶️", ""},
    {"felvetel", "🔴", ""},
    {"betoltes", "📂", ""},
    {"figyelmeztet", "🔔", ""},
    {"vissza", "◀️", ""},
    {"elore", "▶️", ""},
};

// The program icon: a calendar page (red header with two rings, a grid of day
// squares) with a small alarm clock over its bottom right corner.  The page
// has no month name and no day number, so it never shows a wrong date.  It
// is drawn for every size on whole pixels (see calendarPage()).  The clock is
// the emoji kIconBadge; at 16 px the scaled emoji is a blur, so kSmallClock
// is used there instead.
const char *const kIconBadge = "⏰";
constexpr int kIconBadgeNum = 9, kIconBadgeDen = 16; // clock side : icon side
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The alarm clock of the 16 px icon, one character a pixel: R red,
// W clock face, K hands, w paper white (hides the day squares between the
// bells and the clock), . transparent.
const char *const kSmallClock[] = {
    ".RR...RR.",
    "RRwRRRwRR",
    "RwRWKWRwR",
    "wRWWKWWR.",
    "wRWWKWWR.",
    "wRWWWKWR.",
    "wwRWWWR..",
    "ww.RRR...",
    "..R...R..",
};
constexpr int kSmallClockSize = int(sizeof kSmallClock / sizeof kSmallClock[0]);

// Colours of the program icon.
const QColor kPaper(255, 255, 255);
const QColor kPageEdge(110, 110, 110);
const QColor kHeader(229, 57, 53);
const QColor kHeaderEdge(170, 30, 28);
const QColor kDay(100, 160, 220);
const QColor kRingLight(176, 190, 197); // left half: visible on dark panels
const QColor kRingDark(69, 90, 100);    // right half: visible on light panels
const QColor kClockHands(60, 40, 40);

constexpr int kGlyphPixels = 109; // native size of the font's colour bitmaps
constexpr int kCanvas = 160;      // large rendering canvas, crops afterwards

[[noreturn]] void fail(const QString &msg)
{
    std::fprintf(stderr, "render_pictures: %s\n", qPrintable(msg));
    std::exit(1);
}

QString codepoints(const QString &s)
{
    QStringList parts;
    for (char32_t c : s.toUcs4())
        parts << QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return parts.join(QLatin1Char(' '));
}

class Renderer {
public:
    Renderer()
        : m_font(QStringLiteral("Noto Color Emoji"))
    {
        m_font.setPixelSize(kGlyphPixels);
        // No fallback: a glyph missing from the emoji font must not be
        // silently replaced by a monochrome one from another font.
        m_font.setStyleStrategy(QFont::NoFontMerging);
        const QString family = QFontInfo(m_font).family();
        if (family != QLatin1String("Noto Color Emoji"))
            fail(QStringLiteral("font Noto Color Emoji not found (got %1); "
                                "install fonts-noto-color-emoji").arg(family));
    }

    // The emoji rendered large, cropped to its visible pixels.
    QImage big(const QString &emoji)
    {
        if (auto it = m_cache.constFind(emoji); it != m_cache.constEnd())
            return *it;
        const QFontMetrics fm(m_font);
        for (char32_t c : emoji.toUcs4()) {
            if (c == 0xFE0F || c == 0x200D)
                continue;
            if (!fm.inFontUcs4(c))
                fail(QStringLiteral("%1 is missing from the font").arg(codepoints(emoji)));
        }
        QImage img(kCanvas, kCanvas, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setFont(m_font);
            p.drawText(img.rect(), Qt::AlignCenter, emoji);
        }
        const QImage cropped = crop(img);
        if (cropped.isNull())
            fail(QStringLiteral("%1 rendered empty").arg(codepoints(emoji)));
        m_cache.insert(emoji, cropped);
        return cropped;
    }

    // The emoji with a smaller badge emoji over its bottom right corner.
    QImage bigWithBadge(const QString &emoji, const QString &badge, qreal badgeShare)
    {
        const QImage base = fitted(big(emoji), 256);
        const int bs = qRound(256 * badgeShare);
        const QImage b = fitted(big(badge), bs);
        QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(0, 0, base);
        p.drawImage(256 - bs, 256 - bs, b);
        p.end();
        return img;
    }

    // A square picture of the given size with the image centred in it,
    // scaled down smoothly with its aspect ratio kept.
    static QImage fitted(const QImage &src, int size)
    {
        const QImage s = src.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        p.drawImage((size - s.width()) / 2, (size - s.height()) / 2, s);
        p.end();
        return out;
    }

private:
    static QImage crop(const QImage &img)
    {
        int left = img.width(), top = img.height(), right = -1, bottom = -1;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (qAlpha(line[x]) > 8) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
            }
        }
        if (right < 0)
            return {};
        return img.copy(left, top, right - left + 1, bottom - top + 1);
    }

    QFont m_font;
    QHash<QString, QImage> m_cache;
};

void save(const QImage &img, const QString &dir, const QString &name)
{
    const QString path = dir + QLatin1Char('/') + name;
    if (!img.convertToFormat(QImage::Format_ARGB32).save(path, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

QImage strip(Renderer &r, const Picture *pics, int count, int size)
{
    QImage out(count * size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    for (int i = 0; i < count; ++i)
        p.drawImage(i * size, 0, Renderer::fitted(r.big(QString::fromUtf8(pics[i].emoji)), size));
    p.end();
    return out;
}

// The red exclamation mark of very important to-dos, 6 x 16 units.
QImage exclamation(int scale)
{
    QImage img(6 * scale, 16 * scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 24, 24));
    QPainterPath bar;
    bar.moveTo(1.0, 1.2);
    bar.quadTo(1.0, 0.3, 3.0, 0.3);
    bar.quadTo(5.0, 0.3, 5.0, 1.2);
    bar.lineTo(4.0, 10.6);
    bar.quadTo(3.0, 11.3, 2.0, 10.6);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(3.0, 13.8), 1.75, 1.75);
    p.end();
    return img;
}

// The calendar page of the program icon, size x size pixels.  All edges lie
// on whole pixels so that the small sizes stay sharp; only the rounded
// corners and ring ends (from 32 and 48 px on) are antialiased.
QImage calendarPage(int size)
{
    const int line = qMax(1, size / 32); // width of the page and header edges
    const int margin = size / 32;        // free space left, right and below
    const int ringLength = qMax(3, size * 3 / 16);
    const int top = ringLength / 2;      // the rings stick out above the page
    const QRect page(margin, top, size - 2 * margin, size - top - margin);
    const int headerHeight = qMax(4, size * 9 / 32);
    const int radius = size >= 32 ? size / 16 : 0;

    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setRenderHint(QPainter::Antialiasing, radius > 0);

    QPainterPath outer;
    outer.addRoundedRect(QRectF(page), radius, radius);
    const QRect paper = page.adjusted(line, line, -line, -line);
    const int innerRadius = qMax(0, radius - line);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(paper), innerRadius, innerRadius);
    p.fillPath(outer, kPageEdge);
    p.fillPath(inner, kPaper);

    // Header band: edge colour over the page's top, red inside it.
    p.save();
    p.setClipPath(outer);
    p.fillRect(QRect(page.left(), page.top(), page.width(), headerHeight), kHeaderEdge);
    p.setClipPath(inner);
    p.fillRect(QRect(paper.left(), paper.top(), paper.width(), headerHeight - 2 * line), kHeader);
    p.restore();

    // Day squares (7 x 5, or 3 x 3 at 16 px), centred below the header.
    const int cols = size <= 16 ? 3 : 7;
    const int rows = size <= 16 ? 3 : 5;
    const int gap = qMax(1, size / 32);
    const QRect body(paper.left(), page.top() + headerHeight, paper.width(),
                     paper.bottom() + 1 - (page.top() + headerHeight));
    const int cell = qMin((body.width() - (cols + 1) * gap) / cols,
                          (body.height() - (rows + 1) * gap) / rows);
    const int gridWidth = cols * cell + (cols - 1) * gap;
    const int gridHeight = rows * cell + (rows - 1) * gap;
    const int gx = body.left() + (body.width() - gridWidth) / 2;
    const int gy = body.top() + (body.height() - gridHeight) / 2;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            p.fillRect(QRect(gx + col * (cell + gap), gy + row * (cell + gap), cell, cell), kDay);

    // Two rings at a quarter of the page from either side, reaching into
    // the header; light on the left and dark on the right so that they show
    // on light and dark backgrounds alike.
    const int ringWidth = qMax(2, size / 10);
    const bool roundRings = size >= 48;
    p.setRenderHint(QPainter::Antialiasing, roundRings);
    for (int centre : {page.left() + page.width() / 4, page.right() + 1 - page.width() / 4}) {
        const QRectF ring(centre - ringWidth / 2, 0, ringWidth, top + headerHeight / 2);
        QPainterPath shape;
        if (roundRings)
            shape.addRoundedRect(ring, ringWidth / 2.0, ringWidth / 2.0);
        else
            shape.addRect(ring);
        p.fillPath(shape, kRingDark);
        p.save();
        p.setClipRect(QRectF(ring.left(), ring.top(), ringWidth / 2, ring.height()));
        p.fillPath(shape, kRingLight);
        p.restore();
    }
    p.end();
    return img;
}

// The program icon of the given size: the calendar page with the alarm clock
// over its bottom right corner.
QImage programIcon(Renderer &r, int size)
{
    QImage img = calendarPage(size);
    if (size <= 16) {
        const int x0 = size - kSmallClockSize, y0 = size - kSmallClockSize;
        for (int y = 0; y < kSmallClockSize; ++y) {
            for (int x = 0; x < kSmallClockSize; ++x) {
                QColor c;
                switch (kSmallClock[y][x]) {
                case 'R': c = kHeader; break;
                case 'W': c = kPaper; break;
                case 'K': c = kClockHands; break;
                case 'w': c = kPaper; break;
                default: continue;
                }
                img.setPixelColor(x0 + x, y0 + y, c);
            }
        }
        return img;
    }
    const int side = (size * kIconBadgeNum + kIconBadgeDen / 2) / kIconBadgeDen;
    QPainter p(&img);
    p.drawImage(size - side, size - side, Renderer::fitted(r.big(QString::fromUtf8(kIconBadge)), side));
    p.end();
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        fail(QStringLiteral("usage: render_pictures <output directory>"));
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir(dir).exists())
        fail(QStringLiteral("no such directory: %1").arg(dir));

    QSet<QString> seen;
    for (const Picture &pic : kCategories)
        seen.insert(QString::fromUtf8(pic.emoji));
    if (seen.size() != kCategoryCount)
        fail(QStringLiteral("category pictures are not distinct"));

    Renderer r;

    for (int size : {16, 32}) {
        save(strip(r, kCategories, kCategoryCount, size), dir, QStringLiteral("katkep%1.png").arg(size));
        save(strip(r, kSmall, kSmallCount, size), dir, QStringLiteral("iluse%1.png").arg(size));
        save(strip(r, kFlags, kFlagCount, size), dir, QStringLiteral("flags%1.png").arg(size));
    }

    save(exclamation(1), dir, QStringLiteral("felkialto.png"));
    save(exclamation(2), dir, QStringLiteral("felkialto12.png"));

    for (const Tool &t : kTools) {
        const QString emoji = QString::fromUtf8(t.emoji);
        const QString badge = QString::fromUtf8(t.badge);
        const QImage src = badge.isEmpty() ? r.big(emoji) : r.bigWithBadge(emoji, badge, 0.55);
        for (int size : {24, 48})
            save(Renderer::fitted(src, size), dir, QStringLiteral("%1%2.png").arg(QLatin1String(t.name)).arg(size));
    }

    for (int size : kIconSizes)
        save(programIcon(r, size), dir, QStringLiteral("zirpa%1.png").arg(size));

    QFile names(dir + QStringLiteral("/katkep_names.txt"));
    if (!names.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        fail(QStringLiteral("cannot write %1").arg(names.fileName()));
    QTextStream out(&names);
    for (int i = 0; i < kCategoryCount; ++i)
        out << i << '\t' << codepoints(QString::fromUtf8(kCategories[i].emoji)) << '\t'
            << kCategories[i].meaning << '\n';
    return 0;
}
