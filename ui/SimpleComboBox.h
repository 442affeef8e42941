// SPDX-License-Identifier: GPL-3.0-or-later
// A simple combo box: an edit line above a list that is always open.
#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QListWidget;

namespace tessaroo {

class Platform;

// Picking an entry in the list (mouse or keys) shows it in the edit line and runs onChange; a
// click on the entry already selected picks it again.
// Text typed into the edit line picks the entry it names (in any letter case); text that
// names no entry is ignored and the selection stays. Selections made by the program run no
// handler.
class SimpleComboBox : public QWidget
{
    Q_OBJECT
public:
    // Errors of the change handler go to the platform's error report.
    explicit SimpleComboBox(Platform& platform, QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const;
    int count() const;
    QString item(int index) const;

    // The selected entry, -1 for none.
    int itemIndex() const;
    void setItemIndex(int index);
    // The selected entry's text, empty for none.
    QString selectedItem() const;

    QLineEdit* editLine() const { return m_edit; }
    QListWidget* list() const { return m_list; }

    std::function<void()> onChange;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void picked(int index);
    void typed(const QString& text);

    Platform& m_platform;
    QLineEdit* m_edit;
    QListWidget* m_list;
    bool m_programmatic = false;
    int m_rowAtPress = -1; // the selected entry when the mouse button went down on the list
};

} // namespace tessaroo
