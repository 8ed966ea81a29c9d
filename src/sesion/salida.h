// Ending the program from anywhere.
#pragma once

namespace ventas::sesion {

// Thrown by SALIR and caught only by MAIN: the program ends without going back
// through the screens that called it. Not a std::exception, so no screen's error
// trap can take it for a failure and carry on.
struct FinPrograma {};

// Colour "w/n,n/w", clears the screen and ends the program at once.
[[noreturn]] void SALIR();

}  // namespace ventas::sesion
