// SPDX-License-Identifier: GPL-3.0-or-later
// What one metafile may ask of its player, counted over the whole file as it is walked once at
// load. Drawings from real programs stay far below every budget; a crafted file past one is
// refused with the reason before anything of it is played, so that showing and printing any
// file that loads stays quick.
#pragma once

#include <QString>
#include <QStringView>
#include <set>
#include <vector>

namespace tessaroo {

class MetafileBudget
{
public:
    // Points of lines, curves and shapes (a box counts 4, an ellipse or arc 13).
    static constexpr qint64 kMaxPoints = 1'000'000;
    // Text records, and the characters in them.
    static constexpr qint64 kMaxTexts = 20'000;
    static constexpr qint64 kMaxCharacters = 400'000;
    // Different font names asked for: each unknown name costs the font system a search.
    static constexpr int kMaxFontNames = 200;
    // Clipping: points of every clip combined with the one before (the combination costs the
    // points of both) and of every clip put in force before a drawing record.
    static constexpr qint64 kMaxClipWork = 2'000'000;
    // Points of one clip (a region's rectangle counts 4): combining and simplifying a region of
    // 100,000 rectangles takes the painter many seconds.
    static constexpr qint64 kMaxClipPoints = 40'000;

    // A drawing record of so many points.
    void shape(qint64 points);
    void text(qint64 characters);
    void font(QStringView face);

    // The clip is followed as a number of points, through saved states: combined with a new
    // one of so many points, or replaced by it, or taken away.
    void combineClip(qint64 points, bool replace);
    void removeClip();
    void save();
    // pops saved states put back (none when the file names none held).
    void restore(qint64 pops);
    int savedStates() const { return int(m_saved.size()); }

    // Bitmaps the player leaves out (damaged, or beyond the picture limits).
    void leaveOutBitmap() { ++m_leftOutBitmaps; }
    int leftOutBitmaps() const { return m_leftOutBitmaps; }

private:
    void useClip();
    void addClipWork(qint64 points);

    qint64 m_points = 0, m_texts = 0, m_characters = 0, m_clipWork = 0;
    std::set<QString> m_faces;
    struct ClipState
    {
        qint64 points = 0;
        quint64 serial = 0; // which clip, to tell one put back unchanged
    };
    ClipState m_clip;
    std::vector<ClipState> m_saved;
    quint64 m_serials = 0;
    quint64 m_applied = 0; // the clip the player last put in force
    int m_leftOutBitmaps = 0;
};

// The sentence telling what a metafile's player left out, or an empty string.
QString leftOutMessage(int bitmaps);

} // namespace tessaroo
