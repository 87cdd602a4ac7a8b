<?xml version="1.0" encoding="UTF-8"?>
<!-- The dice panel's roll lists: each set's name, then its rolls. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:include href="../Shared/text.xsl"/>
	<xsl:output method="text" encoding="UTF-8"/>

	<xsl:template match="/">
		<xsl:for-each select="roll-lists/roll-list">
			<xsl:call-template name="label"><xsl:with-param name="text"><xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template></xsl:with-param></xsl:call-template>
			<xsl:call-template name="break"/>
			<xsl:for-each select="rolls/roll">
				<xsl:call-template name="rich"/>
				<xsl:call-template name="break"/>
			</xsl:for-each>
		</xsl:for-each>
	</xsl:template>
</xsl:stylesheet>
