/*
 * Keeps the process's one web service, built on first request.
 */
#include "app/services/web.h"

ZnWeb* ZnWeb::instance()
{
    static ZnWinWeb web;
    return &web;
}
