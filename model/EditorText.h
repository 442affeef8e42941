// SPDX-License-Identifier: GPL-3.0-or-later
// The title and body text of the text editor: where each line goes and how it is drawn onto
// the picture.
#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>

namespace tessaroo {

// The face a canvas starts with, and the face the font list's "Default" entry stands for.
inline const QString kDefaultFace = QStringLiteral("MS Sans Serif");
inline const QString kDefaultFaceEntry = QStringLiteral("Default");

// The font family a face name of the font list stands for.
QString fontFamily(const QString& face);

// Character height in pixels of a font size in points, at 96 pixels per inch, rounded to the
// nearest (11 for size 8). A size of 0 or less gives 0: draw at the default height.
int characterHeight(int size);

// Top of title line j (from 0): sizes count directly as picture pixels here, so that lines
// of one size sit size + 2 pixels apart.
int titleLineTop(int titleSize, int line);
// Top of body line k (from 0). The body starts at twice the title size plus the body size,
// whatever the number of title lines.
int bodyLineTop(int titleSize, int textSize, int lineGap, int line);

// The lines of a text box, in order; an empty box has none.
QStringList boxLines(const QString& text);

struct TextPart
{
    QStringList lines;
    int size = 0; // points; 0 draws at the default height
    QColor color = Qt::black;
    QString face; // empty: keep the canvas's present face
};

struct EditorText
{
    TextPart title; // drawn only when it has lines
    TextPart body;
    int tabs = 1;        // left edge of every line, in picture pixels
    int bodyLineGap = 2; // extra pixels between body lines
};

// Draws the title, then the body, onto the picture with a transparent background; each line's
// text cell has its top-left corner at (tabs, line top). A body without a face of its own
// keeps the title's face when a title was drawn, else the default face. Text past the
// picture's edges is cut off. A picture that is not 32-bit is converted first.
void drawEditorText(QImage& picture, const EditorText& text);

} // namespace tessaroo
