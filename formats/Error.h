// SPDX-License-Identifier: GPL-3.0-or-later
// Errors raised by the program and its platform layer, carrying the text the user reads.
#pragma once

#include <QString>
#include <stdexcept>

namespace tessaroo {

// An error raised inside a handler. It travels up to the handler's guard, which shows
// its text in the application's error report; the rest of that handler is skipped.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A silent stop: the handler ends and nothing is shown (the user cancelled a step that the
// handler cannot go on without, such as the file dialog of the PDF printer).
class Abort : public std::exception
{
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace tessaroo
