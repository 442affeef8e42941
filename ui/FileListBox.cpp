// SPDX-License-Identifier: GPL-3.0-or-later
// A list of the files of one folder.
#include "ui/FileListBox.h"

#include <QDir>
#include <QStyle>

namespace tessaroo {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
}

void FileListBox::setDirectory(const QString& directory)
{
    if (directory == m_directory)
        return;
    m_directory = directory;
    refresh();
}

void FileListBox::setMask(const QString& mask)
{
    m_mask = mask;
    refresh();
}

void FileListBox::refresh()
{
    clear();
    if (m_directory.isEmpty())
        return;
    // Regular files only (symbolic links to them included): folders, devices, pipes and
    // sockets are left out, as a pipe would block the reader. Names starting with a dot are
    // listed: the program itself saves a parameter file with an empty name as ".clb".
    QDir dir(m_directory, m_mask, QDir::Name | QDir::IgnoreCase, QDir::Files | QDir::Hidden);
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    const QStringList names = dir.entryList();
    for (const QString& name : names)
        addItem(new QListWidgetItem(icon, name));
}

QString FileListBox::selectedName() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    emit dblClick();
}

} // namespace tessaroo
