// SPDX-License-Identifier: GPL-3.0-or-later
// The budgets of a metafile's walk.
#include "formats/MetafileBudget.h"

#include "formats/Error.h"

namespace tessaroo {

namespace {

// Builds the Error without throwing it; each caller throws it, with its own limit in the text.
Error beyond(const QString& what)
{
    return Error(QStringLiteral("The metafile holds %1: no drawing needs so many.").arg(what));
}

} // namespace

void MetafileBudget::shape(qint64 points)
{
    // A record counts at least one point, so shape(0) or a negative count still adds 1 and an
    // endless run of empty records still runs out.
    m_points += std::max<qint64>(points, 1);
    if (m_points > kMaxPoints)
        throw beyond(QStringLiteral("more than %L1 points of lines and shapes").arg(kMaxPoints));
    // Drawing puts the current clip in force, so its points are charged here if the clip changed
    // since the last drawing record.
    useClip();
}

void MetafileBudget::text(qint64 characters)
{
    m_characters += std::max<qint64>(characters, 0);
    // The count rises before the check: the 20,001st text record throws.
    if (++m_texts > kMaxTexts)
        throw beyond(QStringLiteral("more than %L1 texts").arg(kMaxTexts));
    if (m_characters > kMaxCharacters)
        throw beyond(QStringLiteral("more than %L1 characters of text").arg(kMaxCharacters));
    useClip();
}

void MetafileBudget::font(QStringView face)
{
    // A name already in the set never throws, even when it is full; only a new name beyond the
    // 200th does.
    if (m_faces.size() >= size_t(kMaxFontNames) && !m_faces.count(face.toString()))
        throw beyond(QStringLiteral("more than %L1 different font names").arg(kMaxFontNames));
    m_faces.insert(face.toString());
}

void MetafileBudget::addClipWork(qint64 points)
{
    m_clipWork += points;
    if (m_clipWork > kMaxClipWork)
        throw beyond(QStringLiteral("clipping of more than %L1 points in all").arg(kMaxClipWork));
}

void MetafileBudget::combineClip(qint64 points, bool replace)
{
    points = std::max<qint64>(points, 0);
    // Combining adds to the clip it meets: a clip of 100 points combined with one of 50 holds 150,
    // and those 150 are charged as work below.
    m_clip.points = replace ? points : m_clip.points + points;
    // A fresh serial makes the next drawing record charge this clip again, even when its point
    // count is unchanged.
    m_clip.serial = ++m_serials;
    if (m_clip.points > kMaxClipPoints)
        throw beyond(QStringLiteral("a clip of more than %L1 points").arg(kMaxClipPoints));
    addClipWork(m_clip.points);
}

void MetafileBudget::removeClip()
{
    // No clip costs nothing to put in force, but its new serial still marks it as changed.
    m_clip = {0, ++m_serials};
}

void MetafileBudget::save()
{
    m_saved.push_back(m_clip);
}

void MetafileBudget::restore(qint64 pops)
{
    // A count of zero, a negative count, or more states than are held leaves the clip and the
    // stack untouched.
    if (pops <= 0 || pops > qint64(m_saved.size()))
        return;
    // With three states saved and pops of 2, the clip becomes the second from the bottom and one
    // state stays. The clip put back keeps its old serial, so it costs nothing to use if it was
    // the last one in force.
    m_clip = m_saved[m_saved.size() - size_t(pops)];
    m_saved.resize(m_saved.size() - size_t(pops));
}

// A drawing record puts the clip in force when it changed since the last one.
void MetafileBudget::useClip()
{
    if (m_clip.serial == m_applied)
        return;
    m_applied = m_clip.serial;
    addClipWork(m_clip.points);
}

QString leftOutMessage(int bitmaps)
{
    if (bitmaps <= 0)
        return {};
    return bitmaps == 1 ? QStringLiteral("One bitmap of the metafile is damaged or too large: "
                                         "the drawing is shown without it.")
                        : QStringLiteral("%1 bitmaps of the metafile are damaged or too large: "
                                         "the drawing is shown without them.")
                              .arg(bitmaps);
}

} // namespace tessaroo
