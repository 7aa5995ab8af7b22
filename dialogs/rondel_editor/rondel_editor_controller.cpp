/*
 * Creates the page model, whose constructor loads the Rondel's pictures at once.
 */
#include "dialogs/rondel_editor/rondel_editor_controller.h"

ZnRondelEditorController::ZnRondelEditorController(ZnMM* tool) : m_page(std::make_unique<ZnPreferencesRondel>(tool)) {}

ZnRondelEditorController::~ZnRondelEditorController() = default;
