#pragma once

// The simple controls of the windows, one header for all of them.

#include "platform/TextLabel.h"
#include "platform/GlowButton.h"
#include "platform/DropDownList.h"
#include "platform/TrackBar.h"
#include "platform/Panel.h"
#include "platform/GroupPanel.h"
#include "platform/ScrollBox.h"
#include "platform/LineEdit.h"
#include "platform/CheckBoxControl.h"
#include "platform/MenuItem.h"
#include "platform/PopupMenu.h"
#include "platform/StatusBarPanels.h"
