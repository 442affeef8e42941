// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on a window from a file manager: one local file at a time, taken where the
// window says it may land, and always copied, never moved.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace tessaroo {

// The one local file a drag holds, or none when it holds anything else (text, several files,
// remote addresses).
std::optional<QString> droppedFile(const QMimeData* data);

// Watches a window and every widget in it for drags of one local file. Where `takes` says the
// file may land (a point in the window's coordinates) the drop is accepted as a copy and
// handed to `drop` once the drag has ended, so that a message shown then does not hold the
// file manager's drag; elsewhere it is refused. Over the window's text fields too a dragged
// file is the window's: it is never typed into them as its address.
class FileDrop : public QObject
{
public:
    using Takes = std::function<bool(const QString& path, QPoint at)>;
    using Drop = std::function<void(const QString& path, QPoint at)>;

    // Watches the window and the widgets it holds now; lives as long as the window.
    FileDrop(QWidget* window, Takes takes, Drop drop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Takes m_takes;
    Drop m_drop;
};

} // namespace tessaroo
