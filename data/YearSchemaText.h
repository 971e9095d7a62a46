#pragma once

// The year database's schema as db/year.sql holds it, built into the
// program: what its triggers, procedures and functions write is read from it
// (SchemaWrites), so that no list typed by hand can drift from it.
const char* YearSchemaText();
