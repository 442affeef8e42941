// SPDX-License-Identifier: GPL-3.0-or-later
// List numbering of the RTF reader: the list table, the old paragraph numbering and the counts.
#pragma once

#include "formats/RtfCharacters.h"

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace tessaroo::rtf {

// One level of a list: how it counts and the text of its label. In the text, the characters
// U+0000 to U+0008 stand for the numbers of levels 1 to 9; other characters are taken as read
// (bytes as U+0000 to U+00FF), to be decoded with the level's font.
struct ListLevel
{
    NumberStyle style = NumberStyle::Decimal;
    int start = 1;
    QString text;
    int font = -1;
};

// The numbering of one paragraph as older writers give it (\pn): a number between two texts,
// or a bullet.
struct OldNumbering
{
    bool active = false;
    bool bullet = false;
    int level = 0; // 0 for the body level, else 1 to 9
    NumberStyle style = NumberStyle::Decimal;
    int start = 1;
    QString before, after; // read as the list level's text
    int font = -1;
};

constexpr int kListLevels = 9;

// Decodes a label's own characters with a font number.
using LabelDecoder = std::function<QString(const QString& raw, int font)>;

// The lists of a document and how far each has counted.
class ListNumbering
{
public:
    // What the group a control word opens holds: more of the same, the text of a label, or
    // nothing we need.
    enum class Group { Same, Label, Hidden };

    // The words of the list table, of the list overrides (which give lists their \lsN
    // numbers) and of a paragraph's old numbering.
    Group listTableWord(std::string_view w, int value);
    void overrideWord(std::string_view w, int value);
    void beginOldNumbering();
    Group oldNumberingWord(std::string_view w, int value);
    // A character of the label text the last Group::Label holds.
    void collect(char16_t c);

    // The old numbering of the paragraph being read; \pard ends it.
    const OldNumbering& oldNumbering() const { return m_old; }
    void clearOldNumbering() { m_old = {}; }

    // The label of the next paragraph of a list (\lsN) at a level, counted; empty when the
    // list or level is unknown.
    QString next(int override, int level, const LabelDecoder& decode);
    QString nextOld(const LabelDecoder& decode);
    // A paragraph without old numbering: the next numbered one starts again.
    void endOldNumbering() { m_oldCounts.fill(kNotCounted); }

private:
    struct List
    {
        int id = 0;
        std::vector<ListLevel> levels;
    };
    ListLevel* level(); // the level being read from the list table, if any

    std::vector<List> m_lists;
    int m_overrideListId = 0;
    OldNumbering m_old;
    QString* m_label = nullptr;     // where collected characters go
    std::map<int, int> m_overrides; // \ls number to list id
    std::map<int, std::array<int, kListLevels>> m_counts;
    static constexpr int kNotCounted = -1; // lists start at 0 or above
    std::array<int, kListLevels + 1> m_oldCounts = [] {
        std::array<int, kListLevels + 1> counts;
        counts.fill(kNotCounted);
        return counts;
    }();
};

} // namespace tessaroo::rtf
