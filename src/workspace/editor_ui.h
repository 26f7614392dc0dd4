#pragma once
// The workspace editor's controls, built into a workspace scene that already holds
// "Controller" (with ModeV2) and "Main Camera": the mode dock, the add button, the
// component list panel, zoom, fit and pause/resume buttons, the parts palette
// (parts_palette.h), laid out for a
// 1920x1080 reference screen (workspace_forms.h moves them for phones).
//
// Objects by name: dock buttons "Edit", "GenerateLine", "Delete"; "AddButton";
// "ListPanel" (ComponentListOpener) with its panel "ComponentListPanel", the list
// "ComponentList" whose entries are named by type name, and "ListPanelClose";
// "ZoomIn", "ZoomOut", "FitView"; "PauseButton", "ResumeButton" (Pause on "PauseControl").
// "Main Camera" gains PinchZoomV2, Zoom and FitView, "Controller" gains AddButtonControl.
#include <string>
#include <utility>
#include <vector>

#include "platform/templates.h"

namespace tvx {

class Scene;

// One list entry per (type name, template) pair, in the order given.
void AddWorkspaceEditor(Scene& scene, const std::vector<std::pair<std::string, Template>>& componentEntries);

}  // namespace tvx
