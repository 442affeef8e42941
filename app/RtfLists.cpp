// SPDX-License-Identifier: GPL-3.0-or-later
// List numbering of the RTF reader: the list table, the old paragraph numbering and the counts.
#include "app/RtfLists.h"

#include <algorithm>

namespace tessaroo::rtf {

namespace {
// A damaged file cannot make the tables grow without end.
constexpr std::size_t kMaxLists = 1024;
} // namespace

// A new list starts with no id and no levels. Once kMaxLists lists exist the call does nothing,
// and setListId, beginLevel and level keep acting on the last list kept.
void ListNumbering::beginList()
{
    if (m_lists.size() < kMaxLists)
        m_lists.emplace_back();
}

void ListNumbering::setListId(int id)
{
    if (!m_lists.empty())
        m_lists.back().id = id;
}

void ListNumbering::beginLevel()
{
    if (!m_lists.empty() && m_lists.back().levels.size() < kListLevels)
        m_lists.back().levels.emplace_back();
}

ListLevel* ListNumbering::level()
{
    return m_lists.empty() || m_lists.back().levels.empty() ? nullptr
                                                            : &m_lists.back().levels.back();
}

// Maps an \lsN number to a list id. A new number is taken only while fewer than kMaxLists are
// mapped, a number already mapped can always be reassigned, and the last call for a number wins.
void ListNumbering::setOverride(int listId, int override)
{
    if (m_overrides.size() < kMaxLists || m_overrides.count(override))
        m_overrides[override] = listId;
}

QString ListNumbering::next(int override, int levelNumber, const LabelDecoder& decode)
{
    const auto id = m_overrides.find(override);
    if (id == m_overrides.end() || levelNumber < 0 || levelNumber >= kListLevels)
        return {};
    const auto list = std::find_if(m_lists.begin(), m_lists.end(),
                                   [&](const List& l) { return l.id == id->second; });
    if (list == m_lists.end() || levelNumber >= static_cast<int>(list->levels.size()))
        return {};
    const std::vector<ListLevel>& levels = list->levels;
    // Counts are kept per override number, not per list id, so two overrides of one list count
    // apart; a new entry starts all zero.
    std::array<int, kListLevels>& counts =
        m_counts.try_emplace(override, std::array<int, kListLevels>{}).first->second;
    // Levels above that have not counted yet show their first number; those below start again.
    for (int l = 0; l < levelNumber; ++l)
        if (counts[l] == 0)
            counts[l] = levels[l].start;
    // Worked example with every start at 1: calls at levels 1, 1, 0, 1 leave counts 1/1, then 1/2,
    // then 2 with level 1 cleared, then 2/1. The cap stops a count from passing 1,000,000.
    counts[levelNumber] = counts[levelNumber] == 0 ? levels[levelNumber].start
                                                   : std::min(counts[levelNumber] + 1, 1'000'000);
    std::fill(counts.begin() + levelNumber + 1, counts.end(), 0);

    // An empty text falls back to this level's own placeholder and a dot: level 2 counted to 3
    // gives the number 3 followed by the decoded dot. Otherwise at most the stated length of
    // characters after the length character are used.
    const ListLevel& level = levels[levelNumber];
    // The first character of the text is its length.
    const QString text = level.text.isEmpty()
                             ? QString(QChar(levelNumber)) + QLatin1Char('.')
                             : level.text.mid(1, std::max(0, int(level.text.front().unicode())));
    QString label, literal;
    for (const QChar c : text) {
        // A placeholder first decodes the literal run gathered so far with the level's font, then
        // adds the named level's number; a placeholder for a level the list lacks adds nothing.
        if (c.unicode() < kListLevels) {
            label += decode(literal, level.font);
            literal.clear();
            const int l = c.unicode();
            if (l < static_cast<int>(levels.size()))
                label +=
                    formatNumber(counts[l] == 0 ? levels[l].start : counts[l], levels[l].style);
        } else {
            literal += c;
        }
    }
    return label + decode(literal, level.font);
}

QString ListNumbering::next(const OldNumbering& numbering, const LabelDecoder& decode)
{
    // A bullet returns only its before text and leaves every count untouched.
    if (numbering.bullet)
        return decode(numbering.before, numbering.font);
    // Levels are clamped to 0..9, the ten slots of m_oldCounts. Each level counts on its own, and
    // only endOldNumbering resets them.
    const int level = std::clamp(numbering.level, 0, kListLevels);
    int& count = m_oldCounts[level];
    count = count == 0 ? numbering.start : std::min(count + 1, 1'000'000);
    return decode(numbering.before, numbering.font) + formatNumber(count, numbering.style) +
           decode(numbering.after, numbering.font);
}

} // namespace tessaroo::rtf
