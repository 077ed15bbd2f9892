// Inside the utility library only: the alias table the file functions resolve names through.
//
// The file functions are free functions the whole program calls, so they cannot be handed the
// file server; instead the engine's file server lends them its table for as long as it lives
// (set by its constructor, cleared by its destructor). Nothing outside the file layer reads it.
#pragma once

class aFileServer;

void file_lendAliases(const aFileServer* server);
const aFileServer* file_aliases();
