// For window backends: the view of a form run modally, attached for the run.
#pragma once

#include "kit/form.h"

namespace ventas::kit {

// Attaches `view` to `form`; when the scope ends, however the run ended, the
// form hears it closed and is detached.
class ModalAttachment {
 public:
  ModalAttachment(Form& form, FormView& view) : form_(form) { form_.attach(&view); }
  ~ModalAttachment() {
    form_.closed();
    form_.attach(nullptr);
  }
  ModalAttachment(const ModalAttachment&) = delete;
  ModalAttachment& operator=(const ModalAttachment&) = delete;

 private:
  Form& form_;
};

}  // namespace ventas::kit
