# Shows the headers' line comments to Doxygen as documentation: a comment line "// text" becomes
# "/// text", with the angle brackets of type names kept as text rather than read as HTML.
/^[[:space:]]*\/\/([^/!]|$)/ {
  s#<#\\<#g
  s#>#\\>#g
  s#^([[:space:]]*)//#\1///#
}
# The C header's block comments become documentation blocks in the same way.
s#^([[:space:]]*)/\*([^*]|$)#\1/**\2#
