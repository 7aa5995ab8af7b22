#include "installer/libraries/install/page_layout.h"

#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout* stpPageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setObjectName(QStringLiteral("mainLayout"));
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    return layout;
}

QLabel* stpPageHead(QWidget* page)
{
    auto* head = new QLabel(page);
    head->setObjectName(QStringLiteral("fpHead"));
    head->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    head->setWordWrap(true);
    return head;
}
