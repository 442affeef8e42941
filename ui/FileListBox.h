// SPDX-License-Identifier: GPL-3.0-or-later
// A list of the files of one folder whose names match a pattern, each with a file icon.
#pragma once

#include <QListWidget>

namespace tessaroo {

class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString directory() const { return m_directory; }
    // Points the list at a folder; a new folder is read at once.
    void setDirectory(const QString& directory);
    void setMask(const QString& mask);
    // Reads the folder again.
    void refresh();

    // The selected file name, or an empty text when nothing is selected.
    QString selectedName() const;

signals:
    // A double-click anywhere on the list, on an entry or not.
    void dblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_directory;
    QString m_mask = QStringLiteral("*.*");
};

} // namespace tessaroo
