// The Esc key over the game: it closes the topmost open pop-up as its own close or cancel button
// would (the confirm page's cancel, the item detail page's close, the directions page's close
// with the tick box as it is, the ad overlay's early close without reward). Nothing happens when
// no pop-up is open. Main thread only.
#pragma once

// Returns true when a pop-up was closed.
bool CloseTopPopup();
