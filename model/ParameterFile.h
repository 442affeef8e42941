// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter file (".clb"): reading its last record and writing a buffer of records.
//
// A parameter file is 8-bit text (Latin-1, no byte-order mark) holding records of seven lines,
// every line ended by CR LF, no header and nothing between records. Files travel between this
// program and older ones that read them, so the reading rules stay those of those readers.
#pragma once

#include "model/ParameterRecord.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

class QIODevice;

namespace tessaroo {

inline const QString kParameterFileExtension = QStringLiteral(".clb");

// Fields that receive a line hold at most this many characters (a line edit's limit), and a
// model name is far shorter, so the rest of a longer line is skipped rather than kept.
inline constexpr int kMaxParameterLineLength = 32767;

// A parameter file holds a few hundred bytes; the reader stops at this many (a 20 GB file of
// zeros took minutes to read through). Far more than the longest lines a record can hold.
inline constexpr qint64 kMaxParameterFileBytes = qint64(16) << 20;

// The message for a file (named as given: "The file", "\"a.clb\"") of at least that many bytes.
QString tooLargeForAParameterFile(const QString& name, qint64 bytes);

// Reads records of seven lines until the end of the data and returns the last one, or none
// when the data holds no record at all (it is empty or begins with the byte 1A).
//
// The rules: a line ends at CR, and one LF right after the CR belongs to that line end (an LF
// anywhere else is text, so a file with LF-only line ends reads as one line); the byte 1A
// ends the data; the end is tested only before each group of seven, so an incomplete last
// group takes empty texts for its missing lines. The data is streamed: only the record being
// read is held. Throws Error when the device fails to read or holds more than
// kMaxParameterFileBytes.
std::optional<ParameterRecord> readLastParameterRecord(QIODevice& device);

// The bytes of a parameter file holding the given lines: each in Latin-1 followed by CR LF.
QByteArray parameterFileBytes(const QStringList& lines);

// Writes the lines as a parameter file at path, replacing any file of that name through a
// temporary file. Throws Error naming the path when the file cannot be written.
void writeParameterFile(const QString& path, const QStringList& lines);

} // namespace tessaroo
