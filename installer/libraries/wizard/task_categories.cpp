#include "installer/libraries/wizard/task_categories.h"

#include <QMap>

#include <memory>

namespace {

std::unique_ptr<QMap<QString, SKycTaskCategory>>& registry()
{
    static std::unique_ptr<QMap<QString, SKycTaskCategory>> categories;
    return categories;
}

}  // namespace

SKycTaskCategory& categoryRecord(const QString& path)
{
    auto& categories = registry();
    if (!categories)
        categories = std::make_unique<QMap<QString, SKycTaskCategory>>();
    return (*categories)[path];
}

void setCategoryPriority(const QString& path, int priority) { categoryRecord(path).priority = priority; }
int categoryPriority(const QString& path) { return categoryRecord(path).priority; }
void setCategoryFlag(const QString& path, bool flag) { categoryRecord(path).flag = flag; }
bool categoryFlag(const QString& path) { return categoryRecord(path).flag; }
void setCategoryTitle(const QString& path, const QString& title) { categoryRecord(path).title = title; }
QString categoryTitle(const QString& path) { return categoryRecord(path).title; }

void dropCategoryRegistry() { registry().reset(); }
