# Shows the headers' line comments to Doxygen as documentation: a comment line "// text" becomes
# "/// text", with the angle brackets of type names kept as text rather than read as HTML.
/^[[:space:]]*\/\/([^/!]|$)/ {
  s#<#\\<#g
  s#>#\\>#g
  s#^([[:space:]]*)//#\1///#
}
