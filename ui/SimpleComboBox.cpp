// SPDX-License-Identifier: GPL-3.0-or-later
// A simple combo box: an edit line above a list that is always open.
#include "ui/SimpleComboBox.h"

#include "ui/Platform.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>

namespace tessaroo {

namespace {
// The edit line has this fixed height, and the list fills the rest; see resizeEvent.
constexpr int kEditHeight = 21;
}

SimpleComboBox::SimpleComboBox(Platform& platform, QWidget* parent)
    : QWidget(parent), m_platform(platform), m_edit(new QLineEdit(this)),
      m_list(new QListWidget(this))
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    // currentRowChanged fires for changes made by the program too. The m_programmatic flag keeps
    // those from running picked and onChange.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_programmatic)
            picked(row);
    });
    // A press on the entry that is already selected changes no row, yet the user chose it: a
    // list that shows "Black" must not leave the text red.
    m_list->viewport()->installEventFilter(this);
    // The viewport filter records m_rowAtPress before the list handles the press, and pressed is
    // emitted afterwards. When the row is unchanged, currentRowChanged stays silent and this call
    // picks it. When the row is new, currentRowChanged has already picked it, so nothing runs
    // twice.
    connect(m_list, &QListWidget::pressed, this, [this](const QModelIndex& index) {
        if (index.row() == m_rowAtPress)
            picked(index.row());
    });
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) { typed(text); });
}

void SimpleComboBox::setItems(const QStringList& items)
{
    // Clearing and refilling the list moves the current row, and the flag keeps that from running
    // onChange. The edit line is emptied with it.
    m_programmatic = true;
    m_list->clear();
    m_list->addItems(items);
    m_edit->clear();
    m_programmatic = false;
}

QStringList SimpleComboBox::items() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

int SimpleComboBox::count() const
{
    return m_list->count();
}

QString SimpleComboBox::item(int index) const
{
    const QListWidgetItem* entry = m_list->item(index);
    // An index outside the list, such as -1, gives an empty string, which selectedItem and
    // setItemIndex rely on.
    return entry ? entry->text() : QString();
}

int SimpleComboBox::itemIndex() const
{
    return m_list->currentRow();
}

void SimpleComboBox::setItemIndex(int index)
{
    m_programmatic = true;
    m_list->setCurrentRow(index);
    // Setting -1 clears both the selection and the edit text, because item(-1) is empty.
    m_edit->setText(item(index));
    m_programmatic = false;
}

QString SimpleComboBox::selectedItem() const
{
    return item(itemIndex());
}

void SimpleComboBox::picked(int index)
{
    // A negative row means nothing is selected, so there is nothing to show or report.
    if (index < 0)
        return;
    m_edit->setText(item(index));
    if (onChange)
        m_platform.run(onChange);
}

void SimpleComboBox::typed(const QString& text)
{
    // The typed text must match an entry exactly, apart from surrounding spaces and letter case,
    // and the first matching row wins. For example, "  black" selects "Black", and the edit line
    // keeps "  black" as typed.
    const QString wanted = text.trimmed();
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->text().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // Only the row is set here, under the flag, so picked does not overwrite the text being
        // typed. textEdited fires only for user edits, so the setText calls made by picked do not
        // loop back into typed.
        m_programmatic = true;
        m_list->setCurrentRow(i);
        m_programmatic = false;
        if (onChange)
            m_platform.run(onChange);
        return;
    }
}

bool SimpleComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowAtPress = m_list->currentRow();
    return QWidget::eventFilter(watched, event);
}

void SimpleComboBox::resizeEvent(QResizeEvent*)
{
    m_edit->setGeometry(0, 0, width(), kEditHeight);
    // For example, a 91-pixel-high box gives the list 70 pixels starting at y 21. std::max keeps
    // the list height at zero when the widget is shorter than the edit line.
    m_list->setGeometry(0, kEditHeight, width(), std::max(0, height() - kEditHeight));
}

} // namespace tessaroo
