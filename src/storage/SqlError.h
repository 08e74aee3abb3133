#pragma once

class QSqlError;

// Raises the engine's error as a ZirpaError with the engine's own wording.
[[noreturn]] void RaiseSqlError(const QSqlError& error);
