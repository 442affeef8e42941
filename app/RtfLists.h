// SPDX-License-Identifier: GPL-3.0-or-later
// List numbering of the RTF reader: the list table, the old paragraph numbering and the counts.
#pragma once

#include "app/RtfCharacters.h"

#include <QString>
#include <array>
#include <functional>
#include <map>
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
    void beginList();
    void setListId(int id);
    void beginLevel();
    ListLevel* level(); // the level being read from the list table, if any
    void setOverride(int listId, int override);

    // The label of the next paragraph of a list (\lsN) at a level, counted; empty when the
    // list or level is unknown.
    QString next(int override, int level, const LabelDecoder& decode);
    QString next(const OldNumbering& numbering, const LabelDecoder& decode);
    // A paragraph without old numbering: the next numbered one starts again.
    void endOldNumbering() { m_oldCounts.fill(0); }

private:
    struct List
    {
        int id = 0;
        std::vector<ListLevel> levels;
    };
    std::vector<List> m_lists;
    std::map<int, int> m_overrides; // \ls number to list id
    std::map<int, std::array<int, kListLevels>> m_counts;
    std::array<int, kListLevels + 1> m_oldCounts{};
};

} // namespace tessaroo::rtf
