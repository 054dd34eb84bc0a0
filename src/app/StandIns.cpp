// The one query for the desktop stand-ins (see StandIns.h).
#include "StandIns.h"

#include "audio/Output.h"

StandIns FindStandIns() {
  StandIns found;
  found.ads = ShowAdsDesktop::Find();
  found.silentOutput = dynamic_cast<audio::HeadlessOutput*>(audio::Output::Current().get());
  return found;
}
