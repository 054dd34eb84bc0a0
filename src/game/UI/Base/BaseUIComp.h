// An empty base of UI components, kept beside BaseUIView for the game's layout; nothing derives
// from it yet.
#pragma once

class BaseUIComp {};
