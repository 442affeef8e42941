// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on a window from a file manager.
#include "ui/FileDrop.h"

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tessaroo {

std::optional<QString> droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    const QString path = urls.first().toLocalFile();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

FileDrop::FileDrop(QWidget* window, Takes takes, Drop drop)
    : QObject(window), m_window(window), m_takes(std::move(takes)), m_drop(std::move(drop))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* child : children)
        child->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drag = static_cast<QDropEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window || !drag->mimeData() ||
        !drag->mimeData()->hasUrls())
        return false; // text and the like: the widget's own business
    // Every drag of addresses is the window's, taken or refused here: a text field would
    // otherwise type them in.
    const std::optional<QString> path = droppedFile(drag->mimeData());
    const QPoint at = widget->mapTo(m_window, drag->position().toPoint());
    const bool takes = path && m_takes(*path, at);
    // The enter is accepted for any one file, so that moves follow: a picture brought in over
    // the toolbar may still be carried to the picture area.
    if (takes || (type == QEvent::DragEnter && path)) {
        // A copy: a proposed move would have the file manager delete the file.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
    } else {
        drag->ignore();
    }
    if (type == QEvent::Drop && takes) {
        QMetaObject::invokeMethod(
            this, [this, file = *path, at] { m_drop(file, at); }, Qt::QueuedConnection);
    }
    return true;
}

} // namespace tessaroo
