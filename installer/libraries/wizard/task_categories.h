#pragma once
// The process-wide registry of task categories: a category path such as
// "Administrative Tasks/Printers" with the title and priority of its row on
// the home page. Created on first use; dropped with the last action.
#include <QString>

struct SKycTaskCategory {
    int priority = 0;
    bool flag = false;
    QString title;
};

// Finds the entry or inserts a default one.
SKycTaskCategory& categoryRecord(const QString& path);
void setCategoryPriority(const QString& path, int priority);
int categoryPriority(const QString& path);
void setCategoryFlag(const QString& path, bool flag);
bool categoryFlag(const QString& path);
void setCategoryTitle(const QString& path, const QString& title);
QString categoryTitle(const QString& path);

// Called by the last action as it goes.
void dropCategoryRegistry();
