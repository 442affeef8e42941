// SPDX-License-Identifier: GPL-3.0-or-later
// List numbering of the RTF reader: the list table, the old paragraph numbering and the counts.
#include "formats/RtfLists.h"

#include <algorithm>

namespace tessaroo::rtf {

namespace {
// A damaged file cannot make the tables grow without end.
constexpr std::size_t kMaxLists = 1024;
} // namespace

// Each word of the list table applies to the last \list read and, for level words, to that list's
// last \listlevel. Words before any \list are ignored, and \listname and \levelnumbers groups are
// reported as Hidden.
ListNumbering::Group ListNumbering::listTableWord(std::string_view w, int value)
{
    // Any control word ends the collection of a label, so characters after the word following
    // \leveltext do not join its text.
    m_label = nullptr;
    if (w == "list") {
        // Past kMaxLists, a further \list adds nothing, and its words go to the last list kept.
        if (m_lists.size() < kMaxLists)
            m_lists.emplace_back();
        return Group::Same;
    }
    if (w == "listname" || w == "levelnumbers")
        return Group::Hidden;
    if (m_lists.empty())
        return Group::Same;
    List& list = m_lists.back();
    if (w == "listid")
        list.id = value;
    else if (w == "listlevel" && list.levels.size() < kListLevels)
        list.levels.emplace_back();
    // Null until the current list has a \listlevel, so level words before one change nothing.
    ListLevel* level = this->level();
    if (!level)
        return Group::Same;
    if (w == "levelnfc" || w == "levelnfcn")
        level->style = levelNumberStyle(value);
    else if (w == "levelstartat")
        level->start = std::clamp(value, 0, 1'000'000);
    else if (w == "f")
        level->font = value;
    else if (w == "leveltext") {
        level->text.clear();
        // collect() now appends to this level's text until the next word.
        m_label = &level->text;
        return Group::Label;
    }
    return Group::Same;
}

void ListNumbering::overrideWord(std::string_view w, int value)
{
    // \listid sets the id that the following \ls maps to. An \ls number already present may be
    // reassigned even when the map is full.
    if (w == "listid")
        m_overrideListId = value;
    else if (w == "ls" && (m_overrides.size() < kMaxLists || m_overrides.count(value)))
        m_overrides[value] = m_overrideListId;
}

void ListNumbering::beginOldNumbering()
{
    // Drops the texts, style and bullet of any earlier \pn, so each group starts from the
    // defaults.
    m_old = {};
    m_old.active = true;
}

ListNumbering::Group ListNumbering::oldNumberingWord(std::string_view w, int value)
{
    static constexpr std::pair<std::string_view, NumberStyle> kStyles[] = {
        {"pndec", NumberStyle::Decimal},       {"pnucrm", NumberStyle::UpperRoman},
        {"pnlcrm", NumberStyle::LowerRoman},   {"pnucltr", NumberStyle::UpperLetter},
        {"pnlcltr", NumberStyle::LowerLetter}, {"pnord", NumberStyle::Decimal}};
    // \pnord counts as decimal. A word not in the table leaves the style as it was.
    for (const auto& [name, style] : kStyles)
        if (w == name)
            m_old.style = style;
    m_label = nullptr;
    if (w == "pnlvlblt")
        m_old.bullet = true;
    else if (w == "pnlvl")
        m_old.level = std::clamp(value, 0, kListLevels);
    else if (w == "pnstart")
        m_old.start = std::clamp(value, 0, 1'000'000);
    else if (w == "pnf")
        m_old.font = value;
    else if (w == "pntxtb" || w == "pntxta") {
        // \pntxta fills the text after the number and \pntxtb the text before it. A bullet shows
        // only the text before.
        m_label = w == "pntxta" ? &m_old.after : &m_old.before;
        return Group::Label;
    }
    return Group::Same;
}

void ListNumbering::collect(char16_t c)
{
    // A label keeps at most 64 characters; later ones are dropped.
    if (m_label && m_label->size() < 64)
        *m_label += QChar(c);
}

ListLevel* ListNumbering::level()
{
    return m_lists.empty() || m_lists.back().levels.empty() ? nullptr
                                                            : &m_lists.back().levels.back();
}

QString ListNumbering::next(int override, int levelNumber, const LabelDecoder& decode)
{
    const auto id = m_overrides.find(override);
    if (id == m_overrides.end() || levelNumber < 0 || levelNumber >= kListLevels)
        return {};
    // The first list with the override's id is used; an id that no list declares gives an empty
    // label.
    const auto list = std::find_if(m_lists.begin(), m_lists.end(),
                                   [&](const List& l) { return l.id == id->second; });
    if (list == m_lists.end() || levelNumber >= static_cast<int>(list->levels.size()))
        return {};
    const std::vector<ListLevel>& levels = list->levels;
    // Counts are kept per \ls number, so two overrides of one list count apart.
    auto [entry, added] = m_counts.try_emplace(override);
    std::array<int, kListLevels>& counts = entry->second;
    if (added)
        counts.fill(kNotCounted);
    // Levels above that have not counted yet show their first number; those below start again.
    for (int l = 0; l < levelNumber; ++l)
        if (counts[l] == kNotCounted)
            counts[l] = levels[l].start;
    // Example: level 1 with start 1, counted twice, shows 2. A later item at level 0 resets levels
    // 1 to 8 to kNotCounted, so the next level-1 item shows 1 again.
    counts[levelNumber] = counts[levelNumber] == kNotCounted
                              ? levels[levelNumber].start
                              : std::min(counts[levelNumber] + 1, 1'000'000);
    std::fill(counts.begin() + levelNumber + 1, counts.end(), kNotCounted);

    // Without text, the label is the level's own placeholder and a dot; e.g. level 0 at count 3
    // gives "3.".
    const ListLevel& level = levels[levelNumber];
    // The first character of the text is its length.
    const QString text = level.text.isEmpty()
                             ? QString(QChar(levelNumber)) + QLatin1Char('.')
                             : level.text.mid(1, std::max(0, int(level.text.front().unicode())));
    QString label, literal;
    for (const QChar c : text) {
        // A placeholder first flushes the literal run before it, keeping order. A placeholder for
        // a level the list lacks adds no number.
        if (c.unicode() < kListLevels) {
            label += decode(literal, level.font);
            literal.clear();
            const int l = c.unicode();
            if (l < static_cast<int>(levels.size()))
                label += formatNumber(counts[l] == kNotCounted ? levels[l].start : counts[l],
                                      levels[l].style);
        } else {
            literal += c;
        }
    }
    return label + decode(literal, level.font);
}

QString ListNumbering::nextOld(const LabelDecoder& decode)
{
    const OldNumbering& numbering = m_old;
    // A bullet is not counted, so the level's count stays as it was.
    if (numbering.bullet)
        return decode(numbering.before, numbering.font);
    // m_oldCounts has kListLevels + 1 slots, so body level 0 and levels 1 to 9 each count on their
    // own.
    const int level = std::clamp(numbering.level, 0, kListLevels);
    int& count = m_oldCounts[level];
    // The first item takes the start value; later ones add 1, capped at 1,000,000.
    count = count == kNotCounted ? numbering.start : std::min(count + 1, 1'000'000);
    return decode(numbering.before, numbering.font) + formatNumber(count, numbering.style) +
           decode(numbering.after, numbering.font);
}

} // namespace tessaroo::rtf
