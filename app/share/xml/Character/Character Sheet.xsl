<?xml version="1.0" encoding="UTF-8"?>
<!-- The full character sheet, for printing. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:include href="../Shared/character-values.xsl"/>
	<xsl:include href="../Shared/sheet.xsl"/>
	<xsl:output method="html" encoding="UTF-8" indent="no"/>

	<xsl:template match="/">
		<xsl:for-each select="character | monster">
			<html>
				<xsl:call-template name="page-head"><xsl:with-param name="title" select="name"/></xsl:call-template>
				<body><xsl:call-template name="character-sheet"/></body>
			</html>
		</xsl:for-each>
	</xsl:template>
</xsl:stylesheet>
