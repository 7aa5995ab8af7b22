#pragma once
// The toolkit's exceptions. Each marks a programming error that ends the
// operation; nothing catches them by type.

namespace kyUI {

class Error {};
class ImplError : public Error {};
class NullError : public ImplError {};
class CycleError : public ImplError {};

}  // namespace kyUI
