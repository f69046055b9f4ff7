/*
 * Gives UpdateCounter its message map, which sends the registered update message to OnUpdate, and
 * registers the small dialog template it is created from.
 */
#include "tests/editions/config/ConfigFixture.h"

namespace {
const UINT kEditionUpdate = EditionUpdateMessage();
}  // namespace

BEGIN_MESSAGE_MAP(UpdateCounter, CDialog)
  ON_REGISTERED_MESSAGE(kEditionUpdate, &UpdateCounter::OnUpdate)
END_MESSAGE_MAP()

namespace {

DialogTemplate ParentTemplate() {
  DialogTemplate t;
  t.id = IDD_TEST_CONFIG_PARENT;
  t.caption = "Menu des éditions"_w;
  t.cx = 100;
  t.cy = 40;
  return t;
}
const DialogTemplateRegistration kParentReg(ParentTemplate());

}  // namespace
