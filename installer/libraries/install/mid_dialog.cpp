#include "installer/libraries/install/mid_dialog.h"

#include "installer/libraries/plugin/log.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TStpMidDialog::TStpMidDialog(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::Dialog)
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    table_ = new QGridLayout;
    table_->setSpacing(5);
    table_->setColumnStretch(1, 10);
    layout->addLayout(table_);
    layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Minimum));
    auto* close = new QPushButton(QCoreApplication::translate("TStpMidDialog", "Close"), this);
    close->setObjectName(QStringLiteral("closebtn"));
    buttons->addWidget(close);
    buttons->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Minimum));
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    text_ = text;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList parts = line.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            continue;
        const QString name = parts.takeFirst();
        addRow(name, parts.join(QLatin1Char(':')));
        kycLog(QStringLiteral("name is: %1").arg(name));
    }
    kycLog(QStringLiteral("Mid file: %1").arg(text));
}

void TStpMidDialog::addRow(const QString& name, const QString& value)
{
    auto* nameLabel = new QLabel(QStringLiteral("%1:").arg(name), this);
    QFont bold = font();
    bold.setBold(true);
    nameLabel->setFont(bold);
    table_->addWidget(nameLabel, rows_, 0);
    table_->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Minimum), rows_, 1);
    table_->addWidget(new QLabel(value, this), rows_, 2);
    ++rows_;
}

void TStpMidDialog::keyPressEvent(QKeyEvent* event)
{
    // Only the Close button ends the dialog; Escape does not.
    if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier))
        QApplication::clipboard()->setText(text_);
}
