// The user's guide as blocks (title, headings, text, figures) and its two printed forms: an
// HTML text for the PDF and an RTF text that word processors open as Vuzazoz.doc.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace vz::guide {

struct Block {
    enum class Kind { Title, Heading, Text, Figure };
    Kind kind = Kind::Text;
    QString text;       // Title, Heading: one line; Text: lines as in the guide; Figure: caption
    int figure = -1;    // Figure: index into Guide::figures
    QStringList legend; // Figure: the names of its numbered parts, 1 first
};

struct Guide {
    std::vector<Block> blocks;
    std::vector<QImage> figures;
};

// The guide's plain text: a line underlined with "=" is the title, one underlined with "-" a
// heading, everything else text kept line for line (its indentation lays out lists).
std::vector<Block> ParseGuideText(const QString& text);

// Places `figure` after the heading `heading` (after its text when `afterText`), or at the end
// when no heading reads so.
void InsertFigure(Guide& guide, const QString& heading, bool afterText, Block figure);

// HTML for QTextDocument; figure k is the resource "figure<k>", at most `maxWidth` wide.
QString ToHtml(const Guide& guide, int maxWidth);

// RTF 1.x with the figures embedded as PNG pictures; Polish letters as \uN escapes.
QByteArray ToRtf(const Guide& guide);

} // namespace vz::guide
