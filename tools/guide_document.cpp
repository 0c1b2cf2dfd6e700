// The user's guide as blocks and its HTML (for the PDF) and RTF (for the .doc) forms.
#include "tools/guide_document.h"

#include <QBuffer>
#include <algorithm>

namespace vz::guide {

namespace {

// True for three or more copies of c alone after trimming: "  ===" is a rule, while "==" and "=-="
// are not.
bool IsRule(const QString& line, QChar c) {
    const QString t = line.trimmed();
    return t.size() >= 3 && t.count(c) == t.size();
}

// Drops blank lines at both ends of a text block.
QStringList Trimmed(QStringList lines) {
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

QString Html(const QString& s) {
    return s.toHtmlEscaped();
}

// RTF text: control characters escaped, everything beyond ASCII as \uN? (N the signed 16-bit
// UTF-16 unit, "?" for readers without Unicode).
QByteArray Rtf(const QString& s) {
    QByteArray out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 128) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
    return out;
}

// Encodes the image to PNG in memory through a QBuffer.
QByteArray Png(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

// Lines collect in body until a title or heading flushes them as one Text block, trimmed and
// skipped when blank.
std::vector<Block> ParseGuideText(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::vector<Block> blocks;
    QStringList body;
    auto flush = [&] {
        body = Trimmed(body);
        if (!body.isEmpty())
            blocks.push_back({Block::Kind::Text, body.join(QLatin1Char('\n')), -1, {}});
        body.clear();
    };
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // Only this line has its carriage return removed; IsRule's trimming drops the one on the
        // rule line.
        QString line = lines[k];
        line.remove(QLatin1Char('\r'));
        // A blank line or the last line is never a title or heading, so a rule below a blank line
        // stays as text. E.g. "Intro", "=====", "text" gives a Title "Intro" and a Text "text".
        const bool underlined = k + 1 < lines.size() && !line.trimmed().isEmpty();
        if (underlined && IsRule(lines[k + 1], QLatin1Char('='))) {
            flush();
            blocks.push_back({Block::Kind::Title, line.trimmed(), -1, {}});
            // Skips the rule line.
            ++k;
        } else if (underlined && IsRule(lines[k + 1], QLatin1Char('-'))) {
            flush();
            blocks.push_back({Block::Kind::Heading, line.trimmed(), -1, {}});
            ++k;
        } else {
            body << line;
        }
    }
    flush();
    return blocks;
}

// Only the first heading with exactly that text counts. at stays at end when none matches, so the
// figure is appended.
void InsertFigure(Guide& guide, const QString& heading, bool afterText, Block figure) {
    auto& b = guide.blocks;
    auto at = std::find_if(b.begin(), b.end(), [&](const Block& x) {
        return x.kind == Block::Kind::Heading && x.text == heading;
    });
    if (at != b.end()) {
        ++at;
        if (afterText && at != b.end() && at->kind == Block::Kind::Text) ++at;
    }
    b.insert(at, std::move(figure));
}

// b.figure must index guide.figures. Only the width is given, so the image keeps its proportions.
QString ToHtml(const Guide& guide, int maxWidth) {
    QString html = QStringLiteral("<html><body>");
    for (const Block& b : guide.blocks) {
        switch (b.kind) {
        case Block::Kind::Title:
            html += QStringLiteral("<h1>%1</h1>").arg(Html(b.text));
            break;
        case Block::Kind::Heading:
            html += QStringLiteral("<h2>%1</h2>").arg(Html(b.text));
            break;
        case Block::Kind::Text:
            // <pre> keeps the text's line breaks and indentation.
            html += QStringLiteral("<pre>%1</pre>").arg(Html(b.text));
            break;
        case Block::Kind::Figure: {
            const QImage& image = guide.figures[static_cast<std::size_t>(b.figure)];
            html += QStringLiteral("<p align=\"center\"><img src=\"figure%1\" width=\"%2\"></p>")
                        .arg(b.figure)
                        .arg(std::min(maxWidth, image.width()));
            html += QStringLiteral("<p align=\"center\"><i>%1</i></p>").arg(Html(b.text));
            if (!b.legend.isEmpty()) {
                html += QStringLiteral("<ol>");
                for (const QString& item : b.legend)
                    html += QStringLiteral("<li>%1</li>").arg(Html(item));
                html += QStringLiteral("</ol>");
            }
            break;
        }
        }
    }
    return html + QStringLiteral("</body></html>");
}

// Text blocks use f1 at 8.5 pt (fs17, in half-points).
QByteArray ToRtf(const Guide& guide) {
    // A4 with 2 cm margins: 11906 × 16838 twips, 1134 twips a margin; a picture at most the
    // 9638 twips between the margins wide, 15 twips a pixel (96 pixels an inch).
    constexpr int kTextWidthTwips = 11906 - 2 * 1134;
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n"
                     "{\\fonttbl{\\f0\\fswiss DejaVu Sans;}{\\f1\\fmodern DejaVu Sans Mono;}}\n"
                     "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n";
    for (const Block& b : guide.blocks) {
        switch (b.kind) {
        case Block::Kind::Title:
            rtf += "{\\pard\\sa240\\b\\fs32 " + Rtf(b.text) + "\\par}\n";
            break;
        case Block::Kind::Heading:
            rtf += "{\\pard\\sb240\\sa120\\b\\fs26 " + Rtf(b.text) + "\\par}\n";
            break;
        case Block::Kind::Text:
            // The newlines are replaced after escaping, and each becomes an RTF \line.
            rtf += "{\\pard\\sa120\\f1\\fs17 " + Rtf(b.text).replace("\n", "\\line\n") + "\\par}\n";
            break;
        case Block::Kind::Figure: {
            const QImage& image = guide.figures[static_cast<std::size_t>(b.figure)];
            // E.g. an 800 × 600 image: 12000 twips is too wide, so w is 9638 and h is 9638 · 600 /
            // 800 = 7228.
            const int w = std::min(kTextWidthTwips, image.width() * 15);
            // The product is taken in long long, and std::max guards an image of zero width.
            const int h = static_cast<int>(static_cast<long long>(w) * image.height() /
                                           std::max(1, image.width()));
            rtf += "{\\pard\\qc{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) +
                   "\\pich" + QByteArray::number(image.height()) + "\\picwgoal" +
                   QByteArray::number(w) + "\\pichgoal" + QByteArray::number(h) + "\n";
            const QByteArray hex = Png(image).toHex();
            // The PNG's hex goes out in lines of 128 characters.
            for (qsizetype k = 0; k < hex.size(); k += 128)
                rtf += hex.mid(k, 128) + '\n';
            rtf += "}\\par}\n";
            rtf += "{\\pard\\qc\\sa120\\i\\fs18 " + Rtf(b.text) + "\\par}\n";
            for (qsizetype k = 0; k < b.legend.size(); ++k) {
                // A hanging indent of 340 twips lines up each item's text after its "k." and a
                // tab.
                rtf += "{\\pard\\fi-340\\li340\\fs18 " + QByteArray::number(k + 1) + ".\\tab " +
                       Rtf(b.legend[k]) + "\\par}\n";
            }
            break;
        }
        }
    }
    return rtf + "}\n";
}

} // namespace vz::guide
