// Password protection: the gate that decides whether the saver may close.
#pragma once

#include "windows_api.h"

// Non-zero when the saver may close, 0 when it must stay.
WORD CheckPasswordGate(HWND owner);

// The stored form of a password: upper-cased, then scrambled in place byte by byte. A byte is only
// ever changed into one of the accepted values, so the stored text never holds a zero, a control
// character, a blank, "=", "[" or "]" and stays a valid profile value. Nothing decodes: a typed
// password is encoded and the two encoded texts compared.
#define PASSWORD_BUFFER_SIZE 21  // 20 characters and the terminating zero
void EncodePassword(LPSTR text);
void ScramblePassword(LPSTR text);
void ScrambleByte(BYTE* b, WORD value);

// The password prompt over the saver, and the invalid-password box over the prompt.
extern WORD InvalidBoxUp;
extern WORD InvalidBoxClosing;
INT_PTR CALLBACK DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK DLGINVALIDPASSWORD(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
// Clears the module's state: names, flags and the password buffers.
void ResetPasswordState();

// The Change Password dialog: a first password, or the stored one changed or removed.
INT_PTR CALLBACK DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void ResetChangePasswordState();
